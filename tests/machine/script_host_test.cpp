// The scripted host runs a program on the machine as a user meets it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "machine/halt.h"
#include "machine/host/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace {

// Draws a box, waits for a left click, reports where, ends with status 3.
void click_program()
{
    gfx::init_graph();
    gfx::set_fill_style(gfx::SOLID_FILL, 4);
    gfx::bar(10, 10, 20, 20);
    for (;;) {
        mouse::Status m = mouse::status();
        if (m.buttons & 1) {
            dos::cprintf("clicked at %d,%d\n", m.x, m.y);
            dos::exit(3);
        }
    }
}

std::atomic<long> ticks_seen{0};
double timeline_seconds = 0;   // the tick engine's time while the handler was on
void count_tick() { ++ticks_seen; }

// Reprograms the timer to divisor 100 and counts vector 1Ch calls for one
// machine second.
void timer_program()
{
    outportb(0x43, 0x34);
    outportb(0x40, 100);
    outportb(0x40, 0);
    Vector old = getvect(0x1C);
    disable();
    setvect(0x1C, count_tick);
    double t0 = the_machine().ticks.seconds();
    enable();
    dos::delay(1000);
    disable();
    timeline_seconds = the_machine().ticks.seconds() - t0;
    setvect(0x1C, old);
    enable();
    dos::exit(1);
}

std::atomic<long> spins{0};
void spinning_program()
{
    gfx::init_graph();
    for (;;) {
        gfx::put_pixel(1, 1, 2);
        ++spins;
    }
}

}  // namespace

TEST(ScriptHost, ProgramSeesClicksAndEndsWithItsStatus)
{
    ScriptHost host;
    host.start(click_program);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(host.pixel(10, 10), 4);
    EXPECT_EQ(host.pixel(20, 20), 4);
    EXPECT_EQ(host.pixel(21, 21), 0);
    host.move(100, 200);
    host.press();
    ASSERT_TRUE(host.wait_exit());
    EXPECT_EQ(host.exit_status(), 3);
    EXPECT_EQ(host.output(), "clicked at 100,200\n");
}

TEST(ScriptHost, TimerTicksCallVector1CAtTheProgrammedRate)
{
    ticks_seen = 0;
    ScriptHost host(test_config(""));
    host.start(timer_program);
    ASSERT_TRUE(host.wait_exit());
    // 1,193,182 / 100 ticks a second of the timer's timeline, which a
    // loaded host may let fall behind the clock but never stretches.
    ASSERT_GT(timeline_seconds, 0.5);
    EXPECT_NEAR(ticks_seen.load() / timeline_seconds, 11931.82, 120);   // a batch may be due but not yet run
}

TEST(ScriptHost, SwitchingOffStopsAProgramThatOnlyDraws)
{
    auto host = std::make_unique<ScriptHost>();
    spins = 0;
    host->start(spinning_program);
    // It never waits, so no machine time passes: look at its progress instead.
    while (spins < 1000) std::this_thread::yield();
    host.reset();   // must return: the program is stopped, not left running
    SUCCEED();
}
