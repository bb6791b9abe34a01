// Playback: the output routines' port sequences, the sound that went out
// for every device, and what play_sample puts back afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../support/scripted_program.h"
#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"
#include "playback/play.h"

namespace {

std::vector<uint8_t> block(BLOCK_SIZE);

// Sample bytes that never equal silence, so the capture shows where they went.
void fill_sample(unsigned n)
{
    for (unsigned i = 0; i < BLOCK_SIZE; ++i) block[i] = static_cast<uint8_t>(i < n ? (i * 37 + 11) % 255 : 0);
    for (unsigned i = 0; i < n; ++i)
        if (block[i] == 128) block[i] = 129;
    smp_wave = block.data();
    length = static_cast<uint16_t>(n);
}

struct Setup {
    int dac_mode;
    unsigned length;
    int timer_speed = 100;
    uint16_t step_rate = 1;
    int plays = 1;
};
Setup setup;
// The timeline around the first playback, in cycles.
uint64_t play_began = 0, play_ended = 0;

// Plays the sample as the program does, with the hardware the intro found.
void play_program()
{
    lpt1 = mem::peek_word(0x40, 0x08);
    lpt2 = mem::peek_word(0x40, 0x0A);
    sb_port = 0x220;
    dac_mode = setup.dac_mode;
    timer_speed = setup.timer_speed;
    step_rate = setup.step_rate;
    fill_sample(setup.length);
    gfx::init_graph();
    for (int i = 0; i < setup.plays; ++i) {
        if (i == 0) play_began = the_machine().clock.cycles();
        play_sample();
        if (i == 0) play_ended = the_machine().clock.cycles();
    }
    dos::exit(1);
}

struct PlaybackTest : FreshState {
    // Runs play_program and returns the port trace of the playback.
    std::vector<PortBus::Access> run(ScriptHost& host)
    {
        host.machine().ports.start_trace();
        host.start(play_program);
        EXPECT_TRUE(host.wait_exit());
        return host.machine().ports.stop_trace();
    }
};

// The writes to the given ports, in order.
std::vector<PortBus::Access> writes_to(const std::vector<PortBus::Access>& trace, std::vector<uint16_t> ports)
{
    std::vector<PortBus::Access> out;
    for (const auto& a : trace)
        if (a.write)
            for (uint16_t p : ports)
                if (a.port == p) out.push_back(a);
    return out;
}

// Where the played bytes begin in a capture channel (ticks before the
// routine was installed hold silence).
size_t start_of(const std::vector<TickLevels>& cap, bool left, uint8_t first)
{
    for (size_t i = 0; i < cap.size(); ++i)
        if ((left ? cap[i].left : cap[i].right) == first) return i;
    return cap.size();
}

}   // namespace

TEST_F(PlaybackTest, MonoDacWritesClearDataSetOnItsPort)
{
    setup = {0, 50};
    ScriptHost host;
    auto w = writes_to(run(host), {0x378, 0x37A});
    // play_sample's own control write first, then 00h, data, 03h per tick.
    ASSERT_EQ(w.size(), 1 + 3 * 50u);
    EXPECT_EQ(w[0], (PortBus::Access{0x37A, 0x00, true}));
    for (unsigned t = 0; t < 50; ++t) {
        EXPECT_EQ(w[1 + 3 * t], (PortBus::Access{0x37A, 0x00, true}));
        EXPECT_EQ(w[2 + 3 * t], (PortBus::Access{0x378, block[t], true}));
        EXPECT_EQ(w[3 + 3 * t], (PortBus::Access{0x37A, 0x03, true}));
    }
    EXPECT_EQ(stop_play, 1);
    EXPECT_EQ(play_ptr, 0);
}

TEST_F(PlaybackTest, StereoDacAlternatesStrobeAndAutoFeedAndTheToggleCarriesOver)
{
    setup = {3, 5, 100, 1, 2};   // LPT2, two playbacks of an odd length
    ScriptHost host;
    auto w = writes_to(run(host), {0x278, 0x27A});
    std::vector<uint8_t> selects;
    for (size_t i = 0; i + 2 < w.size(); ++i)
        if (w[i].port == 0x27A && w[i].value == 0 && w[i + 1].port == 0x278) selects.push_back(w[i + 2].value);
    // Ten ticks alternate 01h, 02h straight across both playbacks.
    EXPECT_EQ(selects, (std::vector<uint8_t>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(stereo_toggle, 0);
}

TEST_F(PlaybackTest, TwoDacsTakeTurnsWithoutControlWrites)
{
    setup = {4, 6};
    ScriptHost host;
    auto trace = run(host);
    auto w = writes_to(trace, {0x378, 0x278, 0x27A});
    // Only play_sample's write of 0 to LPT1's control port touches a control line.
    std::vector<uint16_t> ports;
    for (const auto& a : w) ports.push_back(a.port);
    EXPECT_EQ(ports, (std::vector<uint16_t>{0x278, 0x378, 0x278, 0x378, 0x278, 0x378}));
    EXPECT_EQ(writes_to(trace, {0x37A}).size(), 1u);
}

TEST_F(PlaybackTest, SoundBlasterGetsCommand10hThenTheByteWhenReady)
{
    setup = {5, 20};
    ScriptHost host;
    auto trace = run(host);
    std::vector<PortBus::Access> dsp;
    for (const auto& a : trace)
        if (a.port == 0x22C) dsp.push_back(a);
    // Speaker on, then per tick: 10h, status reads until ready, the byte; speaker off.
    ASSERT_FALSE(dsp.empty());
    size_t i = 0;
    auto next_write = [&](uint8_t& v) {
        bool ready_seen = false;
        for (; i < dsp.size(); ++i) {
            if (!dsp[i].write) {
                ready_seen = (dsp[i].value & 0x80) == 0;
                continue;
            }
            v = dsp[i++].value;
            return ready_seen;
        }
        return false;
    };
    uint8_t v = 0;
    next_write(v);
    EXPECT_EQ(v, 0xD1);
    for (unsigned t = 0; t < 20; ++t) {
        next_write(v);
        EXPECT_EQ(v, 0x10) << t;
        EXPECT_TRUE(next_write(v)) << "data written only after a ready status, tick " << t;
        EXPECT_EQ(v, block[t]);
    }
    next_write(v);
    EXPECT_EQ(v, 0xD3);
}

TEST_F(PlaybackTest, MachineIsPutBackAfterwards)
{
    setup = {0, 3000};
    ScriptHost host;
    host.machine().ports.out(0x61, 0x03);
    Vector before = host.machine().interrupts.get(0x1C);
    const dos::Time start{13, 45, 30, 50};
    host.machine().dos.time.set_time(start);
    const uint32_t ticks_before = host.machine().bios.ticks();
    run(host);
    EXPECT_EQ(host.machine().timer.divisor(), 65535u);
    Vector after = host.machine().interrupts.get(0x1C);
    EXPECT_EQ(after.segment, before.segment);
    EXPECT_EQ(after.offset, before.offset);
    EXPECT_EQ(host.machine().ports.in(0x61) & 0x03, 0);
    // The BIOS count took all 3,000 fast ticks (164 s at the BIOS rate);
    // the time of day is put back to the start, and no tick fell after that.
    EXPECT_EQ(host.machine().bios.ticks() - ticks_before, 3000u);
    dos::Time end = host.machine().dos.time.get_time();
    EXPECT_EQ(end.hour, start.hour);
    EXPECT_EQ(end.minute, start.minute);
    EXPECT_EQ(end.second, start.second);
    EXPECT_EQ(end.hundredths, start.hundredths);
}

TEST_F(PlaybackTest, CaptureHoldsTheBytesOnTheDevicesChannels)
{
    for (int mode : {0, 1, 2, 3, 4, 5}) {
        reset_state();
        setup = {mode, 400};
        ScriptHost host;
        host.start(play_program);
        ASSERT_TRUE(host.wait_exit());
        auto cap = host.audio();
        bool stereo = mode >= 2 && mode <= 4;
        if (!stereo) {
            size_t s = start_of(cap, true, block[0]);
            ASSERT_LE(s + 400, cap.size()) << mode;
            for (unsigned t = 0; t < 400; ++t) {
                EXPECT_EQ(cap[s + t].left, block[t]) << "mode " << mode << " tick " << t;
                EXPECT_EQ(cap[s + t].right, block[t]) << "mode " << mode << " tick " << t;
            }
        } else {
            // Alternate ticks: the first channel left. The two-port routine
            // starts on LPT2, the right speaker, from a toggle of 0.
            bool first_left = mode != 4;
            size_t s = start_of(cap, first_left, block[0]);
            ASSERT_LE(s + 400, cap.size()) << mode;
            for (unsigned t = 2; t < 400; ++t) {
                bool on_left = (t % 2 == 0) == first_left;
                EXPECT_EQ(on_left ? cap[s + t].left : cap[s + t].right, block[t]) << "mode " << mode << " tick " << t;
            }
        }
    }
}

TEST_F(PlaybackTest, ThePlayMarkerFlickersWhileTheSamplePlays)
{
    // The marker is drawn and erased over and over while the sample plays:
    // on the screen at some moments of the playback and off it at others.
    setup = {5, 12000};
    ScriptHost host;
    host.start(play_program);
    int on = 0, looks = 0;
    for (; looks < 60; ++looks) {
        host.wait(0.0013);
        bool marker = false;
        for (int x = 0; x < 640; ++x) marker = marker || host.pixel(x, 272) != 0;
        on += marker;
    }
    EXPECT_GT(on, 0);
    EXPECT_LT(on, looks);
    EXPECT_TRUE(host.wait_exit());
}

TEST_F(PlaybackTest, SlowTimerPlaysEverySecondByteInTheSameTime)
{
    // 12,000 bytes one a tick at divisor 100, or every second one at divisor
    // 200: the handler runs 12,000 or 6,000 times, each byte sounds at its
    // tick (a divisor apart from the timer's restart on), and both last
    // 1,200,000 cycles. play_sample returns in the program's turn after the
    // last tick, one cycle on, without waiting for another.
    for (int slow : {0, 1}) {
        reset_state();
        const uint16_t step = slow ? 2 : 1;
        const uint64_t divisor = slow ? 200 : 100;
        setup = {0, 12000, static_cast<int>(divisor), step};
        ScriptHost host;
        host.record_sound_changes();
        auto data = writes_to(run(host), {0x378});
        const unsigned played = 12000 / step;
        ASSERT_EQ(data.size(), played) << "step " << step;
        const auto changes = host.sound_changes();
        ASSERT_EQ(changes.size(), played) << "step " << step;
        for (unsigned t = 0; t < played; ++t) {
            ASSERT_EQ(changes[t].at, play_began + (t + 1) * divisor) << "step " << step << " byte " << t;
            ASSERT_EQ(changes[t].level.left, block[t * step]) << "step " << step << " byte " << t;
        }
        EXPECT_EQ(changes.back().at - play_began, 1200000u) << "step " << step;
        EXPECT_EQ(play_ended - play_began, 1200001u) << "step " << step;
        if (slow) {
            auto cap = host.audio();
            size_t s = start_of(cap, true, block[0]);
            ASSERT_LE(s + 6000, cap.size());
            for (unsigned t = 0; t < 6000; ++t) EXPECT_EQ(cap[s + t].left, block[2 * t]) << t;
        }
    }
}

TEST_F(PlaybackTest, FullBlockWithStepTwoEndsAfterItsLastEvenPosition)
{
    setup = {0, 65535, 200, 2};
    ScriptHost host(test_config(""));
    auto w = writes_to(run(host), {0x378});
    ASSERT_EQ(w.size(), 32768u);   // positions 0, 2, ..., 65,534
    EXPECT_EQ(w.back().value, block[65534]);
    EXPECT_EQ(play_ptr, 0);
    EXPECT_EQ(stop_play, 1);
}

TEST_F(PlaybackTest, AbsentDevicesSendNothingAndPlaybackStillEnds)
{
    struct Case {
        int mode;
        bool lpt1_present;
        uint16_t card;
    };
    for (Case c : {Case{0, false, 0x220}, Case{5, true, 0}, Case{5, true, 0x240}}) {
        reset_state();
        setup = {c.mode, 500};
        MachineConfig config = test_config();
        config.sound_blaster_port = c.card;   // 240h: a card elsewhere, none at 220h
        ScriptHost host(config);
        if (!c.lpt1_present) {
            host.machine().bios.set_byte(0x08, 0);
            host.machine().bios.set_byte(0x09, 0);
        }
        auto trace = run(host);
        EXPECT_EQ(host.exit_status(), 1);
        EXPECT_EQ(stop_play, 1);
        if (!c.lpt1_present) {
            EXPECT_TRUE(writes_to(trace, {0x378, 0x37A}).empty());
        }
    }
}

TEST_F(PlaybackTest, SpeakerOffIsHeardWhenItIsWrittenNotAPeriodLater)
{
    // The last byte sounds at the 20th tick; play_sample then turns the
    // speaker off and slows the timer to FFFFh. The silence enters the
    // sound at the moment of that write, before play_sample returns, not at
    // the next (54.9 ms) tick.
    setup = {5, 20};
    ScriptHost host;
    host.record_sound_changes();
    run(host);
    const auto changes = host.sound_changes();
    ASSERT_EQ(changes.size(), 21u);
    const uint64_t last_byte = play_began + 20 * 100;
    EXPECT_EQ(changes[19].at, last_byte);
    EXPECT_EQ(changes[19].level.left, block[19]);
    const auto& off = changes[20];
    EXPECT_EQ(off.level.left, 128);
    EXPECT_EQ(off.level.right, 128);
    EXPECT_GT(off.at, last_byte);
    EXPECT_LE(off.at, play_ended);
    EXPECT_LT(off.at - last_byte, Clock::kHz / 1000) << "within 1 ms of machine time";
}
