// The desktop's requests to end the program, as the machine hands them to
// it: only at the program's polls, to the routine it installed, with the
// devices set aside around that routine.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "../support/temp_tree.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace fs = std::filesystem;

namespace {

std::atomic<int> steps{0};
std::string out_name;

// A save as the editor makes it, with a request to end waiting from the start.
void saving_program()
{
    std::string temp;
    const int handle = dos::create_temp(temp);
    const char bytes[] = "whole";
    dos::write(handle, bytes, 5);
    dos::close(handle);
    dos::rename(temp, out_name);
    steps = 1;
    (void)mouse::status();   // the first poll: the request ends the program here
    steps = 2;
}

TEST(EndRequests, AreTakenAtThePollsOnlySoThatASaveUnderWayIsFinished)
{
    TempTree tree("zeb-end");
    out_name = "OUT.SMP";
    steps = 0;
    ScriptHost host(test_config(tree.path().string()));
    host.request_end(desktop::End::signal);   // no routine installed: the program just ends
    host.start(saving_program);
    ASSERT_TRUE(host.wait_exit());
    EXPECT_EQ(host.exit_status(), 1);
    EXPECT_EQ(steps, 1);
    int files = 0;
    for (const auto& e : fs::directory_iterator(tree.path())) {
        ++files;
        EXPECT_EQ(e.path().filename(), "OUT.SMP");
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(fs::file_size(tree.path() / "OUT.SMP"), 5u);
}

// What the routine found, and what the program found after it.
struct Seen {
    int color = -1, mouse_y = -1;
    bool key_waiting = true;
    desktop::End why = desktop::End::signal;
    int calls = 0;
    int key = 0;
};
Seen in_routine, after;
std::atomic<bool> answer_end{false};

bool routine(desktop::End why)
{
    in_routine.why = why;
    ++in_routine.calls;
    in_routine.color = gfx::get_color();
    in_routine.key_waiting = kb::key_available();
    // The routine changes what the interrupted code had set.
    gfx::set_color(3);
    mouse::set_vertical_range(400, 479);
    in_routine.mouse_y = mouse::status().y;
    return answer_end;
}

// Sets up a drawing colour, a mouse range and a waiting key, then polls
// until the test's request comes and goes.
void program_with_a_routine()
{
    gfx::init_graph();
    desktop::on_end(routine);
    gfx::set_color(12);
    mouse::set_vertical_range(0, 255);
    mouse::set_position(100, 200);
    while (in_routine.calls == 0) {
        (void)mouse::status();
    }
    after.color = gfx::get_color();
    after.mouse_y = mouse::status().y;
    after.key_waiting = kb::key_available();
    after.key = kb::read_key();
    for (;;) (void)mouse::status();
}

TEST(EndRequests, TheRoutineRunsOnDefaultsAndTheInterruptedCodeGetsItsDevicesBack)
{
    in_routine = Seen{};
    after = Seen{};
    answer_end = false;
    ScriptHost host;
    host.start(program_with_a_routine);
    ASSERT_TRUE(host.wait_idle());
    host.key('k');
    ASSERT_TRUE(host.wait_idle());   // the key waits: the program reads none before the request
    host.request_end(desktop::End::close);
    host.wait(0.1);   // the routine's own polls are over by then
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(in_routine.calls, 1);
    EXPECT_EQ(in_routine.why, desktop::End::close);
    EXPECT_EQ(in_routine.color, 15);        // the drawing defaults
    EXPECT_FALSE(in_routine.key_waiting);   // the waiting key set aside
    EXPECT_EQ(in_routine.mouse_y, 400);     // its own range held the mouse
    EXPECT_EQ(after.color, 12);
    EXPECT_EQ(after.mouse_y, 200);   // range and position put back
    EXPECT_TRUE(after.key_waiting);
    EXPECT_EQ(after.key, 'k');   // the key that waited before
    EXPECT_FALSE(host.exited());

    // A close the routine answers with "end", then: the program ends there.
    answer_end = true;
    host.request_end(desktop::End::close);
    ASSERT_TRUE(host.wait_exit());
    EXPECT_EQ(host.exit_status(), 1);
    EXPECT_EQ(in_routine.calls, 2);
}

std::atomic<int> signals_seen{0}, closes_seen{0};

// Asks about a close by polling until a signal comes, which ends it.
bool asking_routine(desktop::End why)
{
    if (why == desktop::End::signal) {
        ++signals_seen;
        return false;   // a signal ends the program whatever the routine says
    }
    ++closes_seen;
    for (;;) (void)mouse::status();
}

void program_asking()
{
    desktop::on_end(asking_routine);
    for (;;) (void)mouse::status();
}

TEST(EndRequests, ASecondCloseIsTheSameQuestionAndASignalStillComesThrough)
{
    signals_seen = closes_seen = 0;
    ScriptHost host;
    host.start(program_asking);
    ASSERT_TRUE(host.wait_idle());
    host.request_end(desktop::End::close);
    ASSERT_TRUE(host.wait_idle());
    host.request_end(desktop::End::close);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(closes_seen, 1);
    EXPECT_FALSE(host.exited());
    host.request_end(desktop::End::signal);
    ASSERT_TRUE(host.wait_exit());
    EXPECT_EQ(signals_seen, 1);
    EXPECT_EQ(host.exit_status(), 1);
}

void waiting_for_a_key()
{
    (void)kb::read_key();
    dos::exit(5);
}

TEST(EndRequests, AProgramWaitingForAKeyIsEndedToo)
{
    ScriptHost host;
    host.start(waiting_for_a_key);
    ASSERT_TRUE(host.wait_idle());
    host.request_end(desktop::End::close);
    ASSERT_TRUE(host.wait_exit());
    EXPECT_EQ(host.exit_status(), 1);
}

}   // namespace
