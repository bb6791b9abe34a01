#include <algorithm>

#include "engine_fixture.h"

using namespace synth;

namespace {

// Steps the envelope alone over a sample of `samples`, as a generation does.
struct Walk {
    int last_segment = 0;
    float level_at_90 = 0.0f;
};

Walk walk_envelope(uint16_t samples)
{
    Walk w;
    length = samples;
    amp_level = 0.0f;
    envelope_start();
    for (horz = 0; horz < length; ++horz) {
        envelope_step();
        w.last_segment = std::max(w.last_segment, change_ptr);
        if (horz == 89) w.level_at_90 = amp_level;
    }
    change_ptr = orig_change_ptr;
    return w;
}

}   // namespace

TEST_F(EngineTest, Pattern1ClimbsTo15InTheFirst90Samples)
{
    const Walk w = walk_envelope(1800);
    EXPECT_NEAR(w.level_at_90, 15.0f, 1e-4);
    EXPECT_EQ(change_ptr, 0);
}

TEST_F(EngineTest, LaterSegmentsLastOneSampleLonger)
{
    length = 1800;
    amp_level = 0.0f;
    envelope_start();
    EXPECT_EQ(change, 90);
    EXPECT_EQ(change_point, 90);
    std::vector<int> starts;
    int segment = change_ptr;
    for (horz = 0; horz < length; ++horz) {
        envelope_step();
        if (change_ptr != segment) {
            segment = change_ptr;
            starts.push_back(horz);
        }
    }
    // 5 %, 15 %, 10 %, 40 % of 1,800 = 90, 270, 180, 720; each later one + 1.
    EXPECT_EQ(starts, (std::vector<int>{90, 90 + 271, 90 + 271 + 181, 90 + 271 + 181 + 721}));
    // A later segment runs its rate one sample more than its share, so the
    // fall of 40 goes 181 steps of 40 / 180 / 10; the last segment (541
    // samples from 1,263) is cut short after 537 of them.
    EXPECT_NEAR(amp_level, 15.0 - 181 * 40.0 / 1800 - 537 * 100.0 / 5400, 1e-3);
}

TEST_F(EngineTest, PresetSegmentsPastTheirFullLengthAreNeverReached)
{
    // Index of each preset's last segment before its 100 % point.
    const int last_before_end[] = {4, 11, 25, 29, 38};
    for (int p = 1; p <= 5; ++p) {
        for (int d = 15; d <= 200; ++d) {
            envl = old_envl = p;
            change_ptr = 9 * (p - 1);
            const Walk w = walk_envelope(static_cast<uint16_t>(120 * d));
            ASSERT_LE(w.last_segment, last_before_end[p - 1]) << "pattern " << p << " duration " << d;
            ASSERT_EQ(change_ptr, 9 * (p - 1));
        }
    }
}

TEST_F(EngineTest, UserPatternReachesSegmentsByLength)
{
    const struct {
        uint16_t samples;
        int last;
    } cases[] = {{1800, 94}, {12000, 99}, {24000, 99}};
    for (const auto& c : cases) {
        envl = old_envl = USER_PATTERN;
        change_ptr = 45;
        const Walk w = walk_envelope(c.samples);
        EXPECT_EQ(w.last_segment, c.last) << c.samples << " samples";
        EXPECT_EQ(change_ptr, 45);
    }
}

TEST_F(EngineTest, UserPatternLevelsAreAbsoluteAndDividedByAmp)
{
    // A single step of 100 in segment 0 and nothing after it: the envelope
    // holds at 100 / amp once the first 1 % is over.
    std::fill(std::begin(level_prog), std::end(level_prog), 0);
    level_prog[0] = 100;
    envl = USER_PATTERN;
    amp = 4;
    walk_envelope(12000);
    EXPECT_NEAR(amp_level, 25.0f, 1e-3);
}
