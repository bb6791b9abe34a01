// The closing credits: the roll, its keys and its length.
#include <gtest/gtest.h>

#include <cstring>

#include "core/state.h"
#include "machine/host/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"
#include "startup/credits.h"
#include "startup/intro.h"

namespace {

std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }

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

struct CreditsTest : ::testing::Test {
    void SetUp() override { reset_state(); }
};

}  // namespace

TEST_F(CreditsTest, RollTakesItsTimeAndEndsWithTheExitText)
{
    ScriptHost host(test_config(""));
    double start = host.machine().clock.now();
    host.start(credits_program);
    ASSERT_TRUE(host.wait_exit());
    double took = host.machine().clock.now() - start;
    // Eight lines of 9 steps of 50 ms, then 50 steps of 50 ms; drawing (on a
    // loaded host, slowly) adds to it.
    EXPECT_GE(took, 8 * 9 * 0.05 + 2.5);
    EXPECT_LE(took, 8 * 9 * 0.05 + 2.5 + 1.0);
    EXPECT_EQ(host.exit_status(), 1);
    EXPECT_EQ(first_line(host.output()), "ZEB title");
    EXPECT_NE(host.output().find("Goodbye."), std::string::npos);
}

TEST_F(CreditsTest, LinesRiseOnePixelPerStep)
{
    ScriptHost host(test_config(""));   // slow: steps of 200 ms host time
    host.start(credits_program);
    // Watch the first line's top edge rise step by step, looking ten times a step.
    std::vector<int> tops;
    for (int i = 0; i < 300 && tops.size() < 12; ++i) {
        host.wait(0.005);
        auto rows = lit_rows(host);
        if (rows.first >= 0 && (tops.empty() || rows.first != tops.back())) tops.push_back(rows.first);
    }
    ASSERT_GE(tops.size(), 10u);
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i - 1] - tops[i], 1) << "step " << i;
}

TEST_F(CreditsTest, EscSkipsOtherKeysDoNotAndWaitingKeysAreDiscarded)
{
    ScriptHost host(test_config(""));
    // Keys typed before the roll starts are thrown away: an Esc among them
    // does not cut the roll short.
    host.key(KEY_ESC);
    host.key('a');
    double start = host.machine().clock.now();
    host.start(credits_program);
    host.wait(0.5);
    host.key('x');             // ignored
    host.wait(0.5);
    EXPECT_FALSE(host.exited());
    host.key(KEY_ESC);         // ends it
    ASSERT_TRUE(host.wait_exit());
    double took = host.machine().clock.now() - start;
    EXPECT_LT(took, 2.0);
    EXPECT_GT(took, 0.9);
    EXPECT_EQ(host.exit_status(), 1);
    EXPECT_EQ(first_line(host.output()), "ZEB title");
}
