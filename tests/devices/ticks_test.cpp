// The tick source: timer rate, vector 1Ch on every tick, the interrupt
// flag, and the levels that reach the speakers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "rig.h"

namespace {
std::atomic<long> handler_calls{0};
void count_calls() { ++handler_calls; }

void host_sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace

TEST(TickEngine, ThreadTicksAtTheTimerRateAndCallsVector1CEachTime)
{
    Rig rig({.time_scale = 2.0});
    long on_tick = 0;
    rig.ticks.set_on_tick([&] { ++on_tick; });
    handler_calls = 0;
    rig.interrupts.set(0x1C, count_calls);
    rig.program_timer(200);
    double start = rig.clock.now();
    rig.ticks.start_thread();
    host_sleep(0.5);   // 1 s of machine time
    rig.ticks.stop();
    double elapsed = rig.clock.now() - start;
    uint64_t ticks = rig.ticks.ticks();

    EXPECT_EQ(on_tick, long(ticks));
    EXPECT_EQ(handler_calls, long(ticks));
    // The ticks the timeline has passed, and no more; a thread that lags on
    // a loaded host may stop before its last batch.
    double expected = rig.ticks.seconds() * TimerChip::kInputHz / 200.0;
    EXPECT_LE(double(ticks), expected + 1.0);
    EXPECT_GE(double(ticks), 0.97 * expected);
    // Paced by the machine clock (a loaded host may let the thread lag a little).
    EXPECT_NEAR(double(ticks) / elapsed, 1193182.0 / 200, 0.1 * 1193182.0 / 200) << "paced by the machine clock";
    EXPECT_EQ(rig.ticks.capture().size(), ticks);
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
    rig.bus.out(0x40, 200);
    rig.bus.out(0x40, 0);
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

TEST(TickEngine, DisabledInterruptsHoldTheTicks)
{
    Rig rig({.time_scale = 10.0});
    handler_calls = 0;
    rig.interrupts.set(0x1C, count_calls);
    rig.program_timer(1000);
    rig.ticks.start_thread();
    host_sleep(0.02);
    rig.interrupts.disable();
    long held = handler_calls;
    uint64_t ticks = rig.ticks.ticks();
    host_sleep(0.05);
    EXPECT_EQ(handler_calls, held);
    EXPECT_LE(rig.ticks.ticks(), ticks + 1) << "at most the tick that was waiting";
    rig.interrupts.enable();
    host_sleep(0.05);
    EXPECT_GT(handler_calls, held + 10);
    // Stopping while interrupts are off must not hang.
    rig.interrupts.disable();
    rig.ticks.stop();
}
