// The mouse driver: ranges, positions, cursor, and the pacing of function 3.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "machine/input/keyboard.h"
#include "machine/input/mouse.h"
#include "../support/program_thread.h"

namespace {

// The driver on a script-paced clock. By default the test's thread is the
// machine's CPU and time is not bounded; with `moved_by_test` the program
// runs on a ProgramThread and the test moves time.
struct MouseRig {
    enum Time { unbounded, moved_by_test };
    explicit MouseRig(Time time = unbounded, MachineConfig config = {})
        : clock(Clock::Pace::script), bios(config), keyboard(clock, bios), activity(keyboard.activity()),
          mouse(clock, config, activity)
    {
        if (time == unbounded) clock.allow_until(~0ull);
    }
    Clock clock;
    BiosData bios;
    Keyboard keyboard;
    InputActivity& activity;
    Mouse mouse;
};

using Answers = Journal<mouse::Status>;

// The program's main loop: reads function 3 over and over, noting each answer.
std::function<void()> poller(MouseRig& rig, Answers& answers)
{
    return [&rig, &answers] {
        for (;;) {
            mouse::Status s = rig.mouse.status();
            answers.add(rig.clock.cycles(), s);
        }
    };
}

const uint64_t kPollWait = Clock::cycles_for(Mouse::POLL_WAIT);               // 1,193
const uint64_t kRepeatDelay = Clock::cycles_for(Mouse::REPEAT_DELAY);         // 477,273
const uint64_t kRepeatInterval = Clock::cycles_for(Mouse::REPEAT_INTERVAL);   // 59,659

}   // namespace

TEST(Mouse, ResetReportsTheDriverOrItsAbsence)
{
    MouseRig rig;
    int buttons = 0;
    EXPECT_EQ(rig.mouse.reset(&buttons), -1);
    EXPECT_EQ(buttons, 2);

    MachineConfig none;
    none.mouse_present = false;
    MouseRig absent(MouseRig::unbounded, none);
    buttons = 7;
    EXPECT_EQ(absent.mouse.reset(&buttons), 0);
    EXPECT_EQ(buttons, 0);
    absent.mouse.host_buttons(1);
    EXPECT_EQ(absent.mouse.status().buttons, 0);
}

TEST(Mouse, ReportedPositionStaysInsideTheRanges)
{
    MouseRig rig;
    std::vector<std::pair<int, int>> warps;
    rig.mouse.on_warp([&](int x, int y) { warps.emplace_back(x, y); });
    rig.mouse.set_horizontal_range(15, 625);
    rig.mouse.set_vertical_range(474, 265);   // given the wrong way round: swapped

    struct Case {
        bool host;   // host motion (else the program's set position)
        int x, y, want_x, want_y;
    } cases[] = {
        {true, 100, 300, 100, 300}, {true, 0, 0, 15, 265},       {true, 639, 479, 625, 474},
        {true, 15, 265, 15, 265},   {false, 700, 100, 625, 265}, {false, 320, 400, 320, 400},
        {false, -5, 474, 15, 474},  {true, 624, 266, 624, 266},
    };
    for (const Case& c : cases) {
        const size_t warps_before = warps.size();
        if (c.host)
            rig.mouse.host_motion(c.x, c.y);
        else
            rig.mouse.set_position(c.x, c.y);
        mouse::Status s = rig.mouse.status();
        EXPECT_EQ(s.x, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(s.y, c.want_y) << c.x << "," << c.y;
        // The program's moves ask the host pointer along, to where the
        // position went; host motion, beyond the edge too, never holds it.
        if (c.host) {
            EXPECT_EQ(warps.size(), warps_before) << c.x << "," << c.y;
        } else {
            ASSERT_EQ(warps.size(), warps_before + 1) << c.x << "," << c.y;
            EXPECT_EQ(warps.back(), std::make_pair(c.want_x, c.want_y));
        }
    }

    // A narrower range pulls the position in at once, and the host pointer
    // is asked along; one that leaves the position where it is does not ask.
    warps.clear();
    rig.mouse.set_horizontal_range(200, 300);
    EXPECT_EQ(rig.mouse.status().x, 300);
    ASSERT_EQ(warps.size(), 1u);
    EXPECT_EQ(warps.back(), std::make_pair(300, 266));
    rig.mouse.set_vertical_range(200, 400);
    EXPECT_EQ(warps.size(), 1u);
    // Host motion beyond the new edges stops at them.
    rig.mouse.host_motion(639, 0);
    mouse::Status s = rig.mouse.status();
    EXPECT_EQ(s.x, 300);
    EXPECT_EQ(s.y, 200);
    EXPECT_EQ(warps.size(), 1u);
}

TEST(Mouse, DriverCursorCountsShowsAndHides)
{
    MouseRig rig;
    rig.mouse.reset(nullptr);
    EXPECT_FALSE(rig.mouse.cursor().visible);
    rig.mouse.show_cursor();
    EXPECT_TRUE(rig.mouse.cursor().visible);
    rig.mouse.show_cursor();   // no deeper than shown
    rig.mouse.hide_cursor();
    EXPECT_FALSE(rig.mouse.cursor().visible);
    rig.mouse.hide_cursor();
    rig.mouse.show_cursor();
    EXPECT_FALSE(rig.mouse.cursor().visible);   // two hides need two shows
    rig.mouse.show_cursor();
    uint64_t before = rig.mouse.cursor_changes();
    rig.mouse.host_motion(50, 60);
    Mouse::Cursor c = rig.mouse.cursor();
    EXPECT_TRUE(c.visible);
    EXPECT_EQ(c.x, 50);
    EXPECT_EQ(c.y, 60);
    EXPECT_GT(rig.mouse.cursor_changes(), before);
}

TEST(MousePacing, UnchangedReadWaitsAndChangedReadAnswersAtOnce)
{
    MouseRig rig(MouseRig::moved_by_test);
    Answers answers;
    ProgramThread program(rig.clock, poller(rig, answers));
    const uint64_t p = Clock::cycles_for(0.010);   // 11,932
    ASSERT_TRUE(program.run_to(p));
    // The power-on state at once, then each unchanged read 1 ms after the last.
    std::vector<Answers::Entry> a = answers.entries();
    ASSERT_EQ(a.size(), 11u);
    for (size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].at, k * kPollWait) << k;

    // Held button, nothing new: the read waits for the repeat moment; a
    // change that arrives meanwhile (a key) ends the wait at once.
    rig.mouse.host_buttons(1);
    ASSERT_TRUE(answers.wait_for(12));
    EXPECT_EQ(answers.entries()[11].at, p);
    EXPECT_EQ(answers.entries()[11].value.buttons, 1);
    const uint64_t key_at = p + Clock::cycles_for(0.030);
    ASSERT_TRUE(program.run_to(key_at));
    EXPECT_EQ(answers.size(), 12u) << "still waiting";
    rig.keyboard.host_key('q');
    ASSERT_TRUE(answers.wait_for(13));
    EXPECT_EQ(answers.entries()[12].at, key_at);
    EXPECT_EQ(answers.entries()[12].value.buttons, 1);

    // A drag with the button held answers at once as well.
    const uint64_t drag_at = p + Clock::cycles_for(0.060);
    ASSERT_TRUE(program.run_to(drag_at));
    EXPECT_EQ(answers.size(), 13u);
    rig.mouse.host_motion(400, 200);
    ASSERT_TRUE(answers.wait_for(14));
    Answers::Entry drag = answers.entries()[13];
    EXPECT_EQ(drag.at, drag_at);
    EXPECT_EQ(drag.value.x, 400);
    EXPECT_EQ(drag.value.buttons, 1);
}

TEST(MousePacing, HeldButtonRepeatsAfter400msThenEvery50ms)
{
    MouseRig rig(MouseRig::moved_by_test);
    Answers answers;
    ProgramThread program(rig.clock, poller(rig, answers));
    const uint64_t p = Clock::cycles_for(0.010);
    ASSERT_TRUE(program.run_to(p));
    const size_t n0 = answers.size();
    rig.mouse.host_buttons(1);
    ASSERT_TRUE(answers.wait_for(n0 + 1));

    const uint64_t second = p + Clock::cycles_for(1.0);
    ASSERT_TRUE(program.run_to(second));
    std::vector<Answers::Entry> a = answers.entries();
    // The press itself at once, then 0.40, 0.45, ..., 1.00 s after it (the
    // last at 1,193,181 cycles).
    ASSERT_EQ(a.size(), n0 + 14);
    EXPECT_EQ(a[n0].at, p);
    for (uint64_t k = 0; k < 13; ++k) {
        EXPECT_EQ(a[n0 + 1 + k].at, p + kRepeatDelay + k * kRepeatInterval) << k;
        EXPECT_EQ(a[n0 + 1 + k].value.buttons, 1) << k;
    }

    // Releasing answers at once, and after it the reads are short again.
    rig.mouse.host_buttons(0);
    ASSERT_TRUE(answers.wait_for(n0 + 15));
    EXPECT_EQ(answers.entries()[n0 + 14].at, second);
    EXPECT_EQ(answers.entries()[n0 + 14].value.buttons, 0);
    ASSERT_TRUE(program.run_to(second + kPollWait));
    a = answers.entries();
    ASSERT_EQ(a.size(), n0 + 16);
    EXPECT_EQ(a.back().at, second + kPollWait);
}

TEST(MousePacing, AClickBetweenTwoReadsIsStillSeen)
{
    MouseRig rig(MouseRig::moved_by_test);
    Answers answers;
    ProgramThread program(rig.clock, poller(rig, answers));
    const uint64_t p = Clock::cycles_for(0.010);
    ASSERT_TRUE(program.run_to(p));
    const size_t n0 = answers.size();
    rig.mouse.host_buttons(2);
    rig.mouse.host_buttons(0);
    // The press once, then the release, both at once.
    ASSERT_TRUE(answers.wait_for(n0 + 2));
    std::vector<Answers::Entry> a = answers.entries();
    EXPECT_EQ(a[n0].value.buttons, 2);
    EXPECT_EQ(a[n0].at, p);
    EXPECT_EQ(a[n0 + 1].value.buttons, 0);
    EXPECT_EQ(a[n0 + 1].at, p);
    ASSERT_TRUE(program.run_to(p + kPollWait - 1));
    EXPECT_EQ(answers.size(), n0 + 2) << "then a quiet read, 1 ms long";
}

// A program thread polling like the main loop, counting what it acted on.
TEST(MouseIdle, WaitIdleReturnsOnceTheProgramHasTakenInTheInput)
{
    MouseRig rig(MouseRig::moved_by_test);
    std::atomic<int> seen_x{-1};
    std::atomic<int> acted{0};   // answers with the left button down
    ProgramThread program(rig.clock, [&] {
        for (;;) {
            mouse::Status s = rig.mouse.status();
            seen_x = s.x;
            if (s.buttons & 1) ++acted;
        }
    });
    const uint64_t a_while = Clock::cycles_for(0.005);
    ASSERT_TRUE(program.run_to(Clock::cycles_for(0.010)));

    rig.mouse.host_motion(123, 300);
    EXPECT_LE(rig.activity.idle_polls(), 1u) << "counted afresh: at most the one poll after the answer";
    ASSERT_TRUE(program.run_to(rig.clock.allowed() + a_while));
    ASSERT_TRUE(rig.activity.wait_idle(3, kHostGuard));
    EXPECT_EQ(seen_x.load(), 123);

    // A click: idle while held comes long before the first repeat moment,
    // so the program has acted exactly once, however long it idles short of it.
    rig.mouse.host_buttons(1);
    ASSERT_TRUE(program.run_to(rig.clock.allowed() + kRepeatDelay - 1));
    ASSERT_TRUE(rig.activity.wait_idle(3, kHostGuard));
    EXPECT_EQ(acted.load(), 1);
    rig.mouse.host_buttons(0);
    ASSERT_TRUE(program.run_to(rig.clock.allowed() + a_while));
    ASSERT_TRUE(rig.activity.wait_idle(3, kHostGuard));
    EXPECT_EQ(acted.load(), 1);

    // Giving up ends the wait although the program never goes quiet.
    rig.mouse.host_motion(124, 300);
    EXPECT_FALSE(rig.activity.wait_idle(1000000, 5.0, [] { return true; }));
}
