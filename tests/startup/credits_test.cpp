// The closing credits: the roll, its keys and its length.
#include <gtest/gtest.h>

#include <cstring>

#include "../support/scripted_program.h"
#include "../support/timeline.h"
#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"
#include "startup/credits.h"
#include "startup/intro.h"

namespace {

std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }

// The roll's pace in cycles: a step's delay of 50 ms, and the 1 ms a key
// poll waits when no key is there (drawing takes no machine time).
constexpr uint64_t kStep = 59659;
constexpr uint64_t kPoll = 1193;

void credits_program()
{
    gfx::init_graph();
    std::strcpy(title, "ZEB title");
    closing_credits();
}

// The highest and lowest rows of the credits window that hold a lit pixel.
std::pair<int, int> lit_rows(ScriptHost& host)
{
    int top = -1, bottom = -1;
    std::vector<uint8_t> s = host.screen();
    for (int y = 201; y <= 249; ++y)
        for (int x = 226; x <= 414; ++x)
            if (s[y * 640 + x] == 15) {
                if (top < 0) top = y;
                bottom = y;
            }
    return {top, bottom};
}

using CreditsTest = FreshState;

}   // namespace

TEST_F(CreditsTest, RollTakesItsTimeAndEndsWithTheExitText)
{
    ScriptHost host;
    host.start(credits_program);
    ASSERT_TRUE(host.wait_exit());
    // The poll that finds no waiting key, eight lines of 9 steps each
    // followed by a poll, then 50 steps: 7,365,487 cycles (6.17 s).
    EXPECT_EQ(cycles_now(host), kPoll + 8 * 9 * (kStep + kPoll) + 50 * kStep);
    EXPECT_EQ(host.exit_status(), 1);
    EXPECT_EQ(first_line(host.output()), "ZEB title");
    EXPECT_NE(host.output().find("Goodbye."), std::string::npos);
}

TEST_F(CreditsTest, LinesRiseOnePixelPerStep)
{
    ScriptHost host;
    host.start(credits_program);
    // The first step's delay begins after the first poll; look at the first
    // line's top edge in the middle of each of twelve steps.
    std::vector<int> tops;
    for (uint64_t k = 0; k < 12; ++k) {
        wait_until(host, kPoll + k * (kStep + kPoll) + kStep / 2);
        tops.push_back(lit_rows(host).first);
    }
    ASSERT_GE(tops[0], 201) << "lit from the first step on";
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i - 1] - tops[i], 1) << "step " << i;
}

TEST_F(CreditsTest, EscSkipsOtherKeysDoNotAndWaitingKeysAreDiscarded)
{
    ScriptHost host;
    // Keys typed before the roll starts are thrown away: an Esc among them
    // does not cut the roll short.
    host.key(KEY_ESC);
    host.key('a');
    host.start(credits_program);
    host.wait(0.5);
    host.key('x');   // ignored
    host.wait(0.5);
    EXPECT_FALSE(host.exited());
    host.key(KEY_ESC);   // ends it
    ASSERT_TRUE(host.wait_exit());
    // The x came in step 10's delay, the Esc in step 20's: a step takes
    // a delay and a poll's wait, but only the delay when a key is waiting
    // at its end. The Esc ends the roll there: 1,215,847 cycles.
    EXPECT_EQ(cycles_now(host), kPoll + 18 * (kStep + kPoll) + 2 * kStep);
    EXPECT_EQ(host.exit_status(), 1);
    EXPECT_EQ(first_line(host.output()), "ZEB title");
}
