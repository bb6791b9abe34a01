// What reaches the two speakers, tick by tick, for each kind of output
// routine a program installs on vector 1Ch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rig.h"

namespace {
// Handlers take no arguments, so the bus, the place in the samples and the side to play reach them
// through these globals. Each test sets them before it installs a handler.
PortBus* bus = nullptr;
const uint8_t samples[] = {0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0x70};
constexpr int kPlayed = 8;
int pos = 0;
int toggle = 0;
uint8_t next() { return samples[pos++ % kPlayed]; }

// Control goes to 0 first so that writing 3 is a rising edge on both lines at each tick. Left
// high, the lines would load nothing more and the first sample would stay.
void mono_lpt1()
{
    bus->out(0x37A, 0);
    bus->out(0x378, next());
    bus->out(0x37A, 3);
}
void mono_lpt2()
{
    bus->out(0x27A, 0);
    bus->out(0x278, next());
    bus->out(0x27A, 3);
}
// One sample goes out per tick, to alternating sides, so the other side holds its previous level
// for that tick.
void stereo_lpt1()
{
    bus->out(0x37A, 0);
    bus->out(0x378, next());
    bus->out(0x37A, toggle ? 2 : 1);
    toggle = !toggle;
}
// No control line is touched here, so what is heard comes from the data lines of the two ports.
void both_ports()
{
    bus->out(toggle ? 0x378 : 0x278, next());
    toggle = !toggle;
}
void data_lines_only() { bus->out(0x378, next()); }
void blaster()
{
    bus->out(0x22C, 0x10);
    while (bus->in(0x22C) & 0x80) {
    }
    bus->out(0x22C, next());
}
void blaster_and_lpt1()
{
    // The sample is drawn once because next() moves on with each call, and both devices must get
    // the same value.
    uint8_t v = next();
    bus->out(0x22C, 0x10);
    while (bus->in(0x22C) & 0x80) {
    }
    bus->out(0x22C, v);
    bus->out(0x37A, 0);
    bus->out(0x378, v);
    bus->out(0x37A, 3);
}

void reset_card(PortBus& b, bool speaker_on)
{
    b.out(0x226, 1);
    b.out(0x226, 0);
    // Takes the reset's reply byte, so that none is left waiting when playback starts.
    b.in(0x22A);
    b.out(0x22C, speaker_on ? 0xD1 : 0xD3);
}

using Pairs = std::vector<std::pair<int, int>>;
Pairs mono()
{
    Pairs p;
    for (uint8_t s : samples) p.push_back({s, s});
    return p;
}
}   // namespace

TEST(Routing, EachDeviceKindReachesTheSpeakersAtTheTickRate)
{
    const uint8_t s0 = 0x90, s1 = 0xA0, s2 = 0xB0, s3 = 0xC0, s4 = 0xD0, s5 = 0xE0, s6 = 0xF0, s7 = 0x70;
    struct Case {
        std::string what;
        InterruptHandler handler;
        int card;   // 0 none, 1 speaker on, 2 speaker off
        Pairs want;
    };
    // With a DAC on each port, the first tick has heard LPT2 alone, so s0 is on both sides; from
    // the second on, LPT1 is left and LPT2 right. The mix adds distances from 128: 0x90 twice
    // gives 128 + 16 + 16 = 0xA0, 0xC0 twice gives 256 and is limited to 255, and 0x70 twice gives
    // 0x60.
    const Case cases[] = {
        {"mono DAC on LPT1", mono_lpt1, 0, mono()},
        {"mono DAC on LPT2", mono_lpt2, 0, mono()},
        {"stereo DAC on LPT1: strobe left, auto-feed right",
         stereo_lpt1,
         0,
         {{s0, 128}, {s0, s1}, {s2, s1}, {s2, s3}, {s4, s3}, {s4, s5}, {s6, s5}, {s6, s7}}},
        {"a DAC on each port: LPT2 first, LPT1 left",
         both_ports,
         0,
         {{s0, s0}, {s1, s0}, {s1, s2}, {s3, s2}, {s3, s4}, {s5, s4}, {s5, s6}, {s7, s6}}},
        {"a DAC on the data lines alone", data_lines_only, 0, mono()},
        {"Sound Blaster, speaker on", blaster, 1, mono()},
        {"Sound Blaster, speaker off", blaster, 2, Pairs(kPlayed, {128, 128})},
        {"Sound Blaster and LPT1 together: mixed, limited to 255",
         blaster_and_lpt1,
         1,
         {{0xA0, 0xA0}, {0xC0, 0xC0}, {0xE0, 0xE0}, {255, 255}, {255, 255}, {255, 255}, {255, 255}, {0x60, 0x60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        bus = &rig.ports;
        pos = 0;
        toggle = 0;
        if (c.card) reset_card(rig.ports, c.card == 1);
        Vector bios = rig.interrupts.get(0x1C);
        rig.program_timer(100);
        rig.start_audio();
        rig.interrupts.set(0x1C, c.handler);
        // Eight ticks of 100 cycles need 33 frames, about 820 cycles: past the eighth tick at 800
        // and short of the ninth at 900.
        rig.render(frames_for(kPlayed));
        ASSERT_EQ(rig.ticks.ticks(), uint64_t(kPlayed));
        rig.interrupts.set(0x1C, bios);   // playback over: the levels stay as left
        // Twelve more frames reach about 1,118 cycles, which adds the ticks at 900, 1000 and 1100.
        // They run the old handler, so the last pair must repeat three times.
        rig.render(frames_for(kPlayed + 3) - frames_for(kPlayed));
        std::vector<TickSample> got = rig.capture.ticks();
        ASSERT_EQ(got.size(), size_t(kPlayed + 3));
        Pairs want = c.want;
        for (int i = 0; i < 3; ++i) want.push_back(c.want.back());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].left, want[i].first) << "tick " << i;
            EXPECT_EQ(got[i].right, want[i].second) << "tick " << i;
        }
        rig.capture.clear();
        EXPECT_TRUE(rig.capture.ticks().empty());
    }
}

TEST(Routing, ALonePortAfterAPairedRunTurnsMonoAndTheLatchGivesWayToTheDataLines)
{
    Rig rig;
    bus = &rig.ports;
    rig.program_timer(100);
    rig.start_audio();
    // Renders one frame at a time, about 25 cycles against a period of 100, so it can't overshoot
    // the tick asked for. The result holds this run's ticks alone because the capture is cleared
    // first.
    auto run = [&](InterruptHandler h, int ticks) {
        rig.capture.clear();
        rig.interrupts.set(0x1C, h);
        uint64_t before = rig.ticks.ticks();
        while (rig.ticks.ticks() < before + uint64_t(ticks)) rig.render(1);
        return rig.capture.ticks();
    };
    pos = 0;
    toggle = 0;
    // The writes are s0 to LPT2, s1 to LPT1, s2 to LPT2 and s3 to LPT1, which leaves s2, 0xB0, as
    // LPT2's last byte.
    run(both_ports, 4);
    // LPT1 alone from now on: heard on both speakers within the 100 ms window.
    pos = 0;
    std::vector<TickSample> alone = run(data_lines_only, 1500);
    EXPECT_EQ(alone[0].left, 0x90) << "still paired: LPT1 left";
    EXPECT_EQ(alone[0].right, 0xB0) << "LPT2 holds its last byte on the right";
    EXPECT_EQ(alone.back().left, alone.back().right);

    // A port that worked its latch, then only its data lines: the latch
    // holds for 100 ms (1,193 ticks), then the data lines are heard.
    pos = 0;
    toggle = 0;
    run(stereo_lpt1, 2);   // latch: s0 left, s1 right
    pos = 2;
    std::vector<TickSample> after = run(data_lines_only, 1300);
    EXPECT_EQ(after[0].left, 0x90) << "still the latch";
    EXPECT_EQ(after[0].right, 0xA0);
    TickSample last = after.back();
    EXPECT_EQ(last.left, last.right) << "now a mono DAC";
    // Tick 1300 plays index (2 + 1299) % 8 = 5, so 0xE0 is expected on both sides.
    EXPECT_EQ(last.left, samples[(2 + 1300 - 1) % kPlayed]);
}
