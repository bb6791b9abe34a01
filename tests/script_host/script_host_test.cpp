// The scripted host runs a program on the machine as a user meets it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "machine/halt.h"
#include "machine/host/script/script_host.h"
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

// Where the timer program saw the timeline, in cycles.
struct TimerRun {
    uint64_t restart = 0;   // the divisor's second byte written
    uint64_t first_tick = 0, last_tick = 0;
    uint64_t delay_end = 0;
    long ticks = 0;
};
TimerRun timer_run;

void count_tick()
{
    const uint64_t at = the_machine().clock.cycles();
    if (timer_run.ticks++ == 0) timer_run.first_tick = at;
    timer_run.last_tick = at;
}

// After 7 ms at the BIOS rate (no tick yet), reprograms the timer to
// divisor 100 and counts vector 1Ch calls during one second's delay.
void timer_program()
{
    dos::delay(7);
    outportb(0x43, 0x34);
    outportb(0x40, 100);
    outportb(0x40, 0);
    timer_run.restart = the_machine().clock.cycles();
    Vector old = getvect(0x1C);
    disable();
    setvect(0x1C, count_tick);
    enable();
    dos::delay(1000);
    disable();
    timer_run.delay_end = the_machine().clock.cycles();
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

}   // namespace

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
    timer_run = {};
    ScriptHost host;
    host.start(timer_program);
    ASSERT_TRUE(host.wait_exit());
    // The count restarts at 7 ms (8,352 cycles); from there a tick falls
    // every 100 cycles. The delay ends 1,193,182 cycles later, so the ticks
    // at 100, 200, ..., 1,193,100 cycles after the restart ran: 11,931.
    EXPECT_EQ(timer_run.restart, 8352u);
    EXPECT_EQ(timer_run.delay_end, 8352u + 1193182u);
    EXPECT_EQ(timer_run.ticks, 11931);
    EXPECT_EQ(timer_run.first_tick, 8352u + 100u);
    EXPECT_EQ(timer_run.last_tick, 8352u + 1193100u);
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
