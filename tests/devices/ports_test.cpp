// Port traces of the bus and of each device, as a program sees them.
#include <gtest/gtest.h>

#include <stdexcept>

#include "rig.h"

using A = PortBus::Access;

// The bound range is two ports wide, so 0x2FF and 0xFFFF stand for addresses that nobody claimed,
// one just below the range and one at the very top.
TEST(PortBus, UnclaimedPortsReadFFAndTheTraceKeepsOrder)
{
    PortBus bus;
    int seen = -1;
    // Reads answer with the low byte of the port, so 0x301 gives 0x01 and can't be mistaken for
    // the 0xFF of an unclaimed port. Writes land in `seen`, where -1 means that none has arrived.
    bus.bind(
        0x300, 0x301, [](uint16_t p) { return static_cast<uint8_t>(p & 0xFF); },
        [&](uint16_t, uint8_t v) { seen = v; });
    bus.out(0x2FF, 0x12);   // nobody there: dropped
    EXPECT_EQ(seen, -1);
    // The trace starts after the first write, which is why `want` begins with the read of 0x2FF.
    bus.start_trace();
    EXPECT_EQ(bus.in(0x2FF), 0xFF);
    EXPECT_EQ(bus.in(0x301), 0x01);
    bus.out(0x300, 0x5A);
    bus.out(0xFFFF, 0x01);
    EXPECT_EQ(seen, 0x5A);
    // An entry holds the port, the byte and whether it was a write. Reads are recorded with the
    // value returned, and accesses to unclaimed ports are recorded too.
    std::vector<A> want = {{0x2FF, 0xFF, false}, {0x301, 0x01, false}, {0x300, 0x5A, true}, {0xFFFF, 0x01, true}};
    EXPECT_EQ(bus.stop_trace(), want);
    bus.in(0x300);
    EXPECT_TRUE(bus.trace().empty()) << "nothing is recorded after stop";
}

TEST(PortBus, DevicesClaimTheirPortsOnceAndGiveThemBack)
{
    PortBus bus;
    {
        // The inner scope ends the port's life before the checks below, so its destructor has to
        // release the range.
        ParallelPort lpt(bus, 0x378);
        EXPECT_TRUE(bus.claimed(0x378) && bus.claimed(0x37A));
        EXPECT_FALSE(bus.claimed(0x37B));
        // Only 0x37A overlaps here. One shared port is enough to refuse the whole range, even with
        // null handlers.
        EXPECT_THROW(bus.bind(0x37A, 0x37C, nullptr, nullptr), std::logic_error);
        EXPECT_THROW(ParallelPort(bus, 0x379), std::logic_error);
    }
    EXPECT_FALSE(bus.claimed(0x378));
    EXPECT_EQ(bus.in(0x378), 0xFF);
    // Base 0 means no port at all. The sweep also proves that the two refused claims above left
    // nothing behind, such as 0x37B. Its counter is 32 bits wide because a 16-bit one would wrap
    // before reaching 0x10000.
    ParallelPort absent(bus, 0);
    for (uint32_t p = 0; p < 0x10000; ++p) ASSERT_FALSE(bus.claimed(static_cast<uint16_t>(p)));
}

TEST(ParallelPort, MonoSequenceLoadsBothLatchChannels)
{
    Rig rig;
    rig.ports.start_trace();
    rig.ports.out(0x37A, 0x00);
    rig.ports.out(0x378, 0x9C);
    // Bits 0 and 1 rise together from 0, so both channels take the 0x9C already on the data lines.
    rig.ports.out(0x37A, 0x03);
    std::vector<A> want = {{0x37A, 0x00, true}, {0x378, 0x9C, true}, {0x37A, 0x03, true}};
    EXPECT_EQ(rig.ports.stop_trace(), want);
    ParallelPort::State s = rig.lpt1.state();
    EXPECT_EQ(s.data, 0x9C);
    EXPECT_EQ(s.latch[0], 0x9C);
    EXPECT_EQ(s.latch[1], 0x9C);
    EXPECT_EQ(rig.ports.in(0x378), 0x9C);
    EXPECT_EQ(rig.ports.in(0x379), ParallelPort::kStatus);
    EXPECT_EQ(rig.ports.in(0x37A), 0x03);
    EXPECT_EQ(rig.lpt2.state().data_writes, 0u) << "LPT2 untouched";
}

TEST(ParallelPort, EachControlLineLatchesOnlyOnItsRisingEdge)
{
    Rig rig;
    auto& b = rig.ports;
    struct Step {
        uint16_t port;
        uint8_t value;
        uint8_t ch0, ch1;
    };
    // Bit 0 loads channel 0 and bit 1 loads channel 1, both from the data lines, and 128 is the
    // level before any load. At 0x03 bit 0 is already high, so only channel 1 takes 0x20. The last
    // three steps lower both lines and raise bit 1 alone, so 0x30 reaches channel 1 while channel
    // 0 keeps 0x10.
    const Step steps[] = {
        {0x27A, 0x00, 128, 128},   {0x278, 0x10, 128, 128},    // data alone loads nothing
        {0x27A, 0x01, 0x10, 128},                              // strobe up: channel 0
        {0x278, 0x20, 0x10, 128},  {0x27A, 0x01, 0x10, 128},   // strobe held high: no new load
        {0x27A, 0x03, 0x10, 0x20},                             // auto-feed up: channel 1
        {0x27A, 0x00, 0x10, 0x20}, {0x278, 0x30, 0x10, 0x20}, {0x27A, 0x02, 0x10, 0x30},
    };
    for (const Step& s : steps) {
        b.out(s.port, s.value);
        ParallelPort::State st = rig.lpt2.state();
        EXPECT_EQ(st.latch[0], s.ch0) << "after " << std::hex << s.port << "=" << int(s.value);
        EXPECT_EQ(st.latch[1], s.ch1) << "after " << std::hex << s.port << "=" << int(s.value);
    }
}

TEST(ParallelPort, AbsentSecondPortLeavesItsAddressesUnclaimed)
{
    Rig rig({.lpt2 = false});
    rig.ports.out(0x278, 0x55);
    EXPECT_EQ(rig.ports.in(0x278), 0xFF);
    EXPECT_EQ(rig.ports.in(0x27A), 0xFF);
    EXPECT_FALSE(rig.lpt2.present());
}

TEST(SystemPort, KeepsTheByteWrittenWithTheSpeakerBits)
{
    Rig rig;
    rig.ports.out(0x61, 0x4F);
    EXPECT_EQ(rig.ports.in(0x61), 0x4F);
    EXPECT_TRUE(rig.port61.timer2_gate() && rig.port61.speaker_data());
    // The mask clears bits 0 and 1, timer gate and speaker data, and keeps the rest: 0x4F becomes
    // 0x4C.
    rig.ports.out(0x61, rig.ports.in(0x61) & 0xFC);   // what playback does at its end
    EXPECT_EQ(rig.ports.in(0x61), 0x4C);
    EXPECT_FALSE(rig.port61.timer2_gate() || rig.port61.speaker_data());
}

namespace {
// The detection's reset attempt: true when a DSP answered at `base`.
bool dsp_answers(PortBus& bus, uint16_t base)
{
    bus.out(base + 6, 1);
    bus.out(base + 6, 0);
    // An empty address reads 0xFF, which has bit 7 set, so the status test alone would accept it;
    // the comparison with 0xAA tells a card from no card.
    return (bus.in(base + 0x0E) & 0x80) && bus.in(base + 0x0A) == 0xAA;
}
// The read that finds bit 7 clear is not counted. Call it only where a card is present: an
// unclaimed port reads 0xFF for ever and the loop would not end.
int polls_until_ready(PortBus& bus, uint16_t base)
{
    int polls = 0;
    while (bus.in(base + 0x0C) & 0x80) ++polls;
    return polls;
}
}   // namespace

TEST(SoundBlaster, ResetAnswersAAOnceAndOnlyAtItsPort)
{
    Rig rig;   // card at 220h
    EXPECT_FALSE(dsp_answers(rig.ports, 0x210));
    rig.ports.start_trace();
    EXPECT_TRUE(dsp_answers(rig.ports, 0x220));
    std::vector<A> want = {{0x226, 1, true}, {0x226, 0, true}, {0x22E, 0xFF, false}, {0x22A, 0xAA, false}};
    EXPECT_EQ(rig.ports.stop_trace(), want);
    EXPECT_EQ(rig.ports.in(0x22E) & 0x80, 0) << "the reply is read once";
    EXPECT_NE(rig.ports.in(0x22A), 0xAA);

    // Writing 0 without 1 first is no reset.
    rig.ports.out(0x226, 0);
    EXPECT_EQ(rig.ports.in(0x22E) & 0x80, 0);
}

TEST(SoundBlaster, CardAtAnotherPortOrNone)
{
    Rig elsewhere({.sound_blaster_port = 0x240});
    EXPECT_FALSE(dsp_answers(elsewhere.ports, 0x220));
    EXPECT_TRUE(dsp_answers(elsewhere.ports, 0x240));
    Rig none({.sound_blaster_port = 0});
    for (uint16_t base : {0x210, 0x220, 0x240, 0x280, 0x388}) EXPECT_FALSE(dsp_answers(none.ports, base)) << base;
    EXPECT_EQ(none.ports.in(0x22C), 0xFF);
}

TEST(SoundBlaster, DirectOutputAndSpeakerWithBoundedBusyWaits)
{
    Rig rig;
    ASSERT_TRUE(dsp_answers(rig.ports, 0x220));
    EXPECT_EQ(polls_until_ready(rig.ports, 0x220), 0) << "ready after reset";

    // Command 0x10 makes the next byte a level. The busy bit then shows for a fixed number of
    // reads, so a program's wait loop ends without time having to pass.
    rig.ports.out(0x22C, 0x10);
    EXPECT_EQ(polls_until_ready(rig.ports, 0x220), SoundBlaster::kBusyReads);
    rig.ports.out(0x22C, 0xE0);
    EXPECT_EQ(rig.sound_blaster.state().level, 0xE0);
    EXPECT_EQ(rig.sound_blaster.output(), 128) << "speaker off after reset: silent";

    rig.ports.out(0x22C, 0xD1);
    EXPECT_EQ(rig.sound_blaster.output(), 0xE0);
    rig.ports.out(0x22C, 0x10);
    rig.ports.out(0x22C, 0xD3);   // a level, not the speaker-off command
    EXPECT_EQ(rig.sound_blaster.output(), 0xD3);
    // With no command pending the same byte is now speaker-off. It mutes the output but leaves the
    // stored level at 0xD3.
    rig.ports.out(0x22C, 0xD3);
    EXPECT_EQ(rig.sound_blaster.output(), 128);
    EXPECT_TRUE(rig.sound_blaster.state().level == 0xD3);

    // A reset silences the card and ends a half-given command.
    rig.ports.out(0x22C, 0xD1);
    rig.ports.out(0x22C, 0x10);
    ASSERT_TRUE(dsp_answers(rig.ports, 0x220));
    // Were the 0x10 from before the reset still pending, this byte would become the level; 128
    // shows that it was forgotten.
    rig.ports.out(0x22C, 0x40);
    SoundBlaster::State s = rig.sound_blaster.state();
    EXPECT_FALSE(s.speaker);
    EXPECT_EQ(s.level, 128);
}
