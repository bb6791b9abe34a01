// The tick source: timer rate, vector 1Ch on every tick, the interrupt
// flag, and the levels that reach the speakers.
#include <gtest/gtest.h>

#include <vector>

#include "rig.h"

namespace {
long handler_calls = 0;
void count_calls() { ++handler_calls; }

// The moments (cycles) at which vector 1Ch ran.
const Clock* moments_clock = nullptr;
std::vector<uint64_t> moments;
void note_moment() { moments.push_back(moments_clock->cycles()); }
}   // namespace

TEST(TickEngine, TicksAtExactlyTheTimerRateAndCallsVector1CEachTime)
{
    // Ticks fall at d, 2d, ...: in 5 s (5,965,910 cycles) floor(5,965,910 / d)
    // of them, 1,193,182 / d a second.
    struct Case {
        uint16_t divisor;
        uint64_t per_second[5];   // ticks in each 48,000 frames
        uint64_t ticks_in_5s;
    };
    for (const Case& c :
         {Case{100, {11931, 11932, 11932, 11932, 11932}, 59659}, Case{200, {5965, 5966, 5966, 5966, 5966}, 29829}}) {
        SCOPED_TRACE(c.divisor);
        Rig rig;
        long on_tick = 0;
        rig.ticks.set_on_tick([&] { ++on_tick; });
        handler_calls = 0;
        rig.interrupts.set(0x1C, count_calls);
        rig.program_timer(c.divisor);
        rig.start_audio();
        for (uint64_t second = 1; second <= 5; ++second) {
            const uint64_t before = rig.ticks.ticks();
            rig.render(rates::kSoundHz);
            // Every 48,000 frames the card took are one second of the timeline.
            ASSERT_EQ(rig.clock.cycles(), second * rates::kTimerHz);
            EXPECT_EQ(rig.ring.written(), second * rates::kSoundHz);
            EXPECT_EQ(rig.ring.consumed(), second * rates::kSoundHz);
            EXPECT_EQ(rig.ticks.ticks() - before, c.per_second[second - 1]) << "second " << second;
        }
        EXPECT_EQ(rig.ticks.ticks(), c.ticks_in_5s);
        EXPECT_EQ(on_tick, long(c.ticks_in_5s));
        EXPECT_EQ(handler_calls, long(c.ticks_in_5s));
        EXPECT_EQ(rig.capture.ticks().size(), c.ticks_in_5s);
        EXPECT_EQ(rig.ring.stats().dropouts, 0u);
    }
}

TEST(TickEngine, AudioDrivenTicksFollowTheFramesExactly)
{
    Rig rig;
    rig.program_timer(100);
    rig.start_audio();
    rig.render(48000);
    // Ticks fall at 100, 200, ... cycles: those before 1,193,182 (one second).
    EXPECT_EQ(rig.ticks.ticks(), 11931u);

    // A count without a control word: the next period, then every one, is 200.
    rig.ports.out(0x40, 200);
    rig.ports.out(0x40, 0);
    rig.render(48000, 441);
    EXPECT_EQ(rig.ticks.ticks(), 11931u + 5966u);
}

TEST(TickEngine, ReprogrammingStartsTheNewRateAtOnce)
{
    Rig rig;
    rig.start_audio();
    rig.render(512);
    EXPECT_EQ(rig.ticks.ticks(), 0u) << "18.2 Hz: the first tick is 55 ms away";
    rig.program_timer(100);
    rig.render(512);
    // 512 frames are 12,727 cycles; the period restarts at the block's start.
    EXPECT_EQ(rig.ticks.ticks(), 127u);
}

TEST(TickEngine, DisabledInterruptsHoldADueTickUntilEnable)
{
    Rig rig;
    moments_clock = &rig.clock;
    moments.clear();
    rig.interrupts.set(0x1C, note_moment);
    rig.program_timer(1000);
    auto run_to = [&](uint64_t cycles) { rig.clock.catch_up(cycles); };
    // What the machine does at the program's next call after enable():
    // the held tick runs, and no time passes for it.
    auto enable = [&] {
        rig.interrupts.enable();
        rig.ticks.run_until(rig.clock.cycles());
    };

    run_to(5500);
    EXPECT_EQ(moments, (std::vector<uint64_t>{1000, 2000, 3000, 4000, 5000}));

    // Held across its moment (6000); run at enable, and the next keeps the
    // timer's own schedule.
    rig.interrupts.disable();
    run_to(6300);
    EXPECT_EQ(rig.clock.cycles(), 6300u) << "time goes on while interrupts are off";
    EXPECT_EQ(moments.size(), 5u);
    EXPECT_EQ(rig.ticks.ticks(), 5u);
    enable();
    ASSERT_EQ(moments.size(), 6u);
    EXPECT_EQ(moments[5], 6300u);
    EXPECT_EQ(rig.clock.cycles(), 6300u);
    run_to(7500);
    ASSERT_EQ(moments.size(), 7u);
    EXPECT_EQ(moments[6], 7000u);

    // Held across five moments: one interrupt waits, not five.
    rig.interrupts.disable();
    run_to(12345);
    EXPECT_EQ(moments.size(), 7u);
    enable();
    ASSERT_EQ(moments.size(), 8u);
    EXPECT_EQ(moments[7], 12345u);
    run_to(12345 + 10500);
    EXPECT_EQ(moments.size(), 18u) << "then one a period again";
    EXPECT_EQ(rig.ticks.ticks(), 18u);
    EXPECT_EQ(rig.capture.ticks().size(), 18u);
}

TEST(TickEngine, AHandlerThatDisablesInterruptsDoesNotStopTheTicks)
{
    Rig rig;
    static Interrupts* in = nullptr;
    in = &rig.interrupts;
    handler_calls = 0;
    // CLI with no STI: the return from the interrupt restores the flag.
    rig.interrupts.set(0x1C, [] {
        in->disable();
        ++handler_calls;
    });
    rig.program_timer(1000);
    rig.clock.catch_up(10500);
    EXPECT_EQ(handler_calls, 10);
    EXPECT_TRUE(rig.interrupts.enabled());
}
