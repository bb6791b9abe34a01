// The timer chip's programming: control words, byte order, divisors.
#include <gtest/gtest.h>

#include "rig.h"

// Port writes go to a timer chip on a bare bus, and the tests read back its divisor, mode, rate
// and restart callback. No clock is attached, so nothing counts down and each result follows from
// the writes alone. A control word on port 43h picks the channel and byte order, and the count
// bytes that follow on the channel's own port complete the divisor.
TEST(TimerChip, PowersOnAtEighteenPointTwoHertz)
{
    PortBus bus;
    TimerChip timer(bus);
    EXPECT_EQ(timer.divisor(), 65536u);
    EXPECT_NEAR(timer.rate(), 18.2065, 1e-3);
}

TEST(TimerChip, ControlWordsAndCountsGiveTheDivisor)
{
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, uint8_t>> writes;
        uint32_t divisor;
        int mode;
    };
    // 34h splits into channel 0, low byte then high byte, mode 2, binary. 24h asks for the high
    // byte only, so 01h gives 0x100. The last bit of 35h selects BCD, so the bytes 00h and 10h
    // read as 1000 decimal.
    const Case cases[] = {
        {"playback: lo 100, hi 0", {{0x43, 0x34}, {0x40, 100}, {0x40, 0}}, 100, 2},
        {"memory manager speed", {{0x43, 0x34}, {0x40, 200}, {0x40, 0}}, 200, 2},
        {"restore: FFFFh", {{0x43, 0x34}, {0x40, 0xFF}, {0x40, 0xFF}}, 65535, 2},
        {"count 0 is 65536", {{0x43, 0x34}, {0x40, 100}, {0x40, 0}, {0x43, 0x36}, {0x40, 0}, {0x40, 0}}, 65536, 3},
        {"low byte only", {{0x43, 0x14}, {0x40, 0x20}}, 0x20, 2},
        {"high byte only", {{0x43, 0x24}, {0x40, 0x01}}, 0x100, 2},
        {"mode 6 is mode 2", {{0x43, 0x3C}, {0x40, 50}, {0x40, 0}}, 50, 2},
        {"BCD 1000", {{0x43, 0x35}, {0x40, 0x00}, {0x40, 0x10}}, 1000, 2},
        {"half a count changes nothing", {{0x43, 0x34}, {0x40, 100}, {0x40, 0}, {0x43, 0x34}, {0x40, 7}}, 100, 2},
        {"other channels leave channel 0", {{0x43, 0xB6}, {0x42, 0x34}, {0x42, 0x12}}, 65536, 3},
    };
    for (const Case& c : cases) {
        // A new chip for each row keeps a half-written count or an old mode from reaching the
        // next.
        PortBus bus;
        TimerChip timer(bus);
        for (auto [port, value] : c.writes) bus.out(port, value);
        EXPECT_EQ(timer.divisor(), c.divisor) << c.what;
        EXPECT_EQ(timer.mode(), c.mode) << c.what;
        EXPECT_NEAR(timer.rate(), 1193182.0 / c.divisor, 1e-9) << c.what;
    }
    PortBus bus;
    TimerChip timer(bus);
    bus.out(0x43, 0xB6);
    bus.out(0x42, 0x34);
    bus.out(0x42, 0x12);
    EXPECT_EQ(timer.divisor(2), 0x1234u);
}

TEST(TimerChip, ReadsFollowTheAccessModeAndTheLatch)
{
    PortBus bus;
    TimerChip timer(bus);
    bus.out(0x43, 0x34);
    bus.out(0x40, 0x34);
    bus.out(0x40, 0x12);
    EXPECT_EQ(bus.in(0x40), 0x34);
    EXPECT_EQ(bus.in(0x40), 0x12);
    bus.out(0x43, 0x00);   // latch channel 0
    bus.out(0x43, 0x34);   // reprogramming clears the latch
    // The new count differs in both bytes from 1234h, so a latch that survived would show up in
    // the reads below.
    bus.out(0x40, 0x78);
    bus.out(0x40, 0x56);
    EXPECT_EQ(bus.in(0x40), 0x78);
    EXPECT_EQ(bus.in(0x40), 0x56);
    EXPECT_EQ(bus.in(0x43), 0xFF) << "the control register cannot be read";
}

TEST(TimerChip, ACountAfterAControlWordRestartsThePeriod)
{
    PortBus bus;
    TimerChip timer(bus);
    int restarts = 0;
    timer.set_on_restart([&] { ++restarts; });
    bus.out(0x43, 0x34);
    bus.out(0x40, 100);
    EXPECT_EQ(restarts, 0) << "count incomplete";
    bus.out(0x40, 0);
    EXPECT_EQ(restarts, 1);
    // No control word precedes this count, so the divisor changes but the callback stays silent.
    bus.out(0x40, 200);
    bus.out(0x40, 0);
    EXPECT_EQ(restarts, 1) << "a count alone takes effect at the end of the period";
    EXPECT_EQ(timer.divisor(), 200u);
    bus.out(0x43, 0xB6);
    bus.out(0x42, 1);
    bus.out(0x42, 0);
    EXPECT_EQ(restarts, 1) << "channel 2 does not tick";
}
