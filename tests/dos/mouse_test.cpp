// The mouse driver: ranges, positions, cursor, and the pacing of function 3.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "machine/input/keyboard.h"
#include "machine/input/mouse.h"

namespace {

void host_sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct MouseRig {
    explicit MouseRig(double scale = 1.0, MachineConfig config = {})
        : clock(scale), bios(config), keyboard(clock, bios), activity(keyboard.activity()), mouse(clock, config, activity)
    {
    }
    Clock clock;
    BiosData bios;
    Keyboard keyboard;
    InputActivity& activity;
    Mouse mouse;
};

}  // namespace

TEST(Mouse, ResetReportsTheDriverOrItsAbsence)
{
    MouseRig rig;
    int buttons = 0;
    EXPECT_EQ(rig.mouse.reset(&buttons), -1);
    EXPECT_EQ(buttons, 2);

    MachineConfig none;
    none.mouse_present = false;
    MouseRig absent(1.0, none);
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
        {true, 100, 300, 100, 300},  {true, 0, 0, 15, 265},       {true, 639, 479, 625, 474},
        {true, 15, 265, 15, 265},    {false, 700, 100, 625, 265}, {false, 320, 400, 320, 400},
        {false, -5, 474, 15, 474},   {true, 624, 266, 624, 266},
    };
    for (const Case& c : cases) {
        if (c.host) rig.mouse.host_motion(c.x, c.y);
        else rig.mouse.set_position(c.x, c.y);
        mouse::Status s = rig.mouse.status();
        EXPECT_EQ(s.x, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(s.y, c.want_y) << c.x << "," << c.y;
    }
    // The program's moves, and host motion beyond the edge, bring the host pointer along.
    ASSERT_FALSE(warps.empty());
    EXPECT_EQ(warps.back(), std::make_pair(15, 474));

    // A narrower range pulls the position in at once.
    rig.mouse.set_horizontal_range(200, 300);
    EXPECT_EQ(rig.mouse.status().x, 300);
    EXPECT_EQ(warps.back(), std::make_pair(300, 266));
}

TEST(Mouse, DriverCursorCountsShowsAndHides)
{
    MouseRig rig;
    rig.mouse.reset(nullptr);
    EXPECT_FALSE(rig.mouse.cursor().visible);
    rig.mouse.show_cursor();
    EXPECT_TRUE(rig.mouse.cursor().visible);
    rig.mouse.show_cursor();                    // no deeper than shown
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
    MouseRig rig;
    rig.mouse.status();   // takes in the power-on state
    double shortest = 1e9;
    for (int i = 0; i < 5; ++i) {
        double t0 = rig.clock.now();
        rig.mouse.status();
        double took = rig.clock.now() - t0;
        EXPECT_GE(took, Mouse::POLL_WAIT * 0.99);
        shortest = std::min(shortest, took);
    }
    EXPECT_LT(shortest, 0.05);   // about 1 ms, not a long wait

    // Held button, nothing new: the read waits for the repeat moment; a
    // change that arrives meanwhile (a key) ends the wait at once.
    rig.mouse.host_buttons(1);
    double pressed = rig.clock.now();
    EXPECT_EQ(rig.mouse.status().buttons, 1);
    std::thread typist([&] {
        host_sleep_ms(30);
        rig.keyboard.host_key('q');
    });
    rig.mouse.status();
    double answered = rig.clock.now() - pressed;
    typist.join();
    EXPECT_GE(answered, 0.025);
    EXPECT_LT(answered, Mouse::REPEAT_DELAY);

    // A drag with the button held answers at once as well.
    std::thread dragger([&] {
        host_sleep_ms(30);
        rig.mouse.host_motion(400, 200);
    });
    double t0 = rig.clock.now();
    mouse::Status s = rig.mouse.status();
    dragger.join();
    EXPECT_LT(rig.clock.now() - t0, Mouse::REPEAT_DELAY);
    EXPECT_EQ(s.x, 400);
    EXPECT_EQ(s.buttons, 1);
}

TEST(MousePacing, HeldButtonRepeatsAfter400msThenEvery50ms)
{
    MouseRig rig(20.0);   // 20 machine seconds per host second
    rig.mouse.status();
    double pressed = rig.clock.now();   // the driver's moment of the press is no earlier
    rig.mouse.host_buttons(1);
    ASSERT_EQ(rig.mouse.status().buttons, 1);   // the press itself, at once

    std::vector<double> answers;
    while (rig.clock.now() - pressed < 1.0) {
        rig.mouse.status();
        answers.push_back(rig.clock.now() - pressed);
    }
    // Moments: 0.40, 0.45, ..., 1.00 at the most; none before its moment.
    ASSERT_GE(answers.size(), 3u);
    EXPECT_LE(answers.size(), 13u);
    for (std::size_t k = 0; k < answers.size(); ++k)
        EXPECT_GE(answers[k], Mouse::REPEAT_DELAY + Mouse::REPEAT_INTERVAL * k - 1e-6) << k;

    // Releasing answers at once, and after it the reads are short again.
    rig.mouse.host_buttons(0);
    EXPECT_EQ(rig.mouse.status().buttons, 0);
    double t0 = rig.clock.now();
    rig.mouse.status();
    EXPECT_LT(rig.clock.now() - t0, Mouse::REPEAT_DELAY);
}

TEST(MousePacing, AClickBetweenTwoReadsIsStillSeen)
{
    MouseRig rig;
    rig.mouse.status();
    rig.mouse.host_buttons(2);
    rig.mouse.host_buttons(0);
    EXPECT_EQ(rig.mouse.status().buttons, 2);
    double t0 = rig.clock.now();
    EXPECT_EQ(rig.mouse.status().buttons, 0);
    EXPECT_LT(rig.clock.now() - t0, Mouse::REPEAT_DELAY);
}

// A program thread polling like the main loop, counting what it acted on.
TEST(MouseIdle, WaitIdleReturnsOnceTheProgramHasTakenInTheInput)
{
    MouseRig rig;
    std::atomic<bool> stop{false};
    std::atomic<int> seen_x{-1};
    std::atomic<int> acted{0};   // answers with the left button down
    std::thread program([&] {
        while (!stop) {
            mouse::Status s = rig.mouse.status();
            seen_x = s.x;
            if (s.buttons & 1) ++acted;
        }
    });

    rig.mouse.host_motion(123, 300);
    EXPECT_EQ(rig.activity.idle_polls(), 0u);
    ASSERT_TRUE(rig.activity.wait_idle(3, 5.0));
    EXPECT_EQ(seen_x.load(), 123);

    // A click: idle while held comes long before the first repeat moment,
    // so the program has acted exactly once.
    rig.mouse.host_buttons(1);
    ASSERT_TRUE(rig.activity.wait_idle(3, 5.0));
    EXPECT_EQ(acted.load(), 1);
    rig.mouse.host_buttons(0);
    ASSERT_TRUE(rig.activity.wait_idle(3, 5.0));
    EXPECT_EQ(acted.load(), 1);

    // Giving up ends the wait although the program never goes quiet.
    rig.mouse.host_motion(124, 300);
    EXPECT_FALSE(rig.activity.wait_idle(1000000, 5.0, [] { return true; }));

    stop = true;
    rig.mouse.host_motion(0, 0);
    program.join();
}
