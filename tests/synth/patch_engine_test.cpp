/*
 * Exercises the patch generator at three depths: whole generations through generate_patch, the
 * setup and decay calculations on their own, and single values through clip_sample and
 * patch_value. Settings, working values and results are all shared variables, so a test writes its
 * inputs straight into them, makes the call and reads the outcome back from the same set. Order
 * matters within a test: decay_tests scales the decay that compute_decay has just set, and y and
 * temp_y carry over from one generation to the next unless they are set again.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine_fixture.h"

using namespace synth;

TEST_F(EngineTest, InitialSettingsGiveSinusoidalPlusOf1800Samples)
{
    // A stale position from an earlier sample, so that the 0 expected below can only come from the
    // generation resetting it.
    wave_pos = 777;
    generate_patch(FakeTicks::hooks());
    EXPECT_EQ(length, 1800);
    EXPECT_EQ(wave_pos, 0);
    EXPECT_EQ(smp_wave[0], 129);
    EXPECT_EQ(store[1800], 0xAA) << "bytes past the new length are left alone";
    // The envelope reaches 15 by sample 90, so peaks of the sum clip at both
    // ends; by the last tenth it has fallen far enough for none to clip.
    int at_top = 0, at_bottom = 0, late = 0;
    for (int k = 0; k < 1800; ++k) {
        at_top += smp_wave[k] == 255;
        at_bottom += smp_wave[k] == 0;
        late += k >= 1620 && (smp_wave[k] == 255 || smp_wave[k] == 0);
    }
    EXPECT_GT(at_top, 10);
    EXPECT_GT(at_bottom, 10);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(change_ptr, 0) << "the preset's first index is restored";
}

// Length is 120 times duration, so 15 gives 1,800 and the longest case, 200, gives 24,000, which
// still fits the 16-bit length. patch_setup alone has to set it, without a generation.
TEST_F(EngineTest, LengthIs120SamplesPerHundredth)
{
    const struct {
        int duration;
        uint16_t length;
    } cases[] = {{15, 1800}, {16, 1920}, {100, 12000}, {200, 24000}};
    for (const auto& c : cases) {
        duration = c.duration;
        patch_setup();
        EXPECT_EQ(length, c.length) << "duration " << c.duration;
    }
}

TEST_F(EngineTest, BaseDecayFollowsDuration)
{
    duration = 15;
    compute_decay();
    EXPECT_FLOAT_EQ(decay, 0.002925f);
    duration = 200;
    compute_decay();
    EXPECT_FLOAT_EQ(decay, 0.002f);
}

TEST_F(EngineTest, HighestOrderValueDecaysFastest)
{
    // Factors as multiples of decay: 1 fastest, 0.15 middle, 0.1 slowest.
    const struct {
        int n1, n2, n3;
        double f1, f2, f3;
    } cases[] = {
        {150, 75, 25, 1.0, 0.15, 0.1}, {25, 150, 75, 0.1, 1.0, 0.15},   // tests 3 and 4 hold; 4 wins
        {25, 75, 150, 0.1, 0.15, 1.0}, {75, 150, 25, 0.15, 1.0, 0.1}, {75, 25, 150, 0.15, 0.1, 1.0},
        {150, 25, 75, 1.0, 0.1, 0.15}, {25, 75, 75, 0.1, 0.15, 1.0},   // second = third > first: test 3 alone
    };
    for (const auto& c : cases) {
        first = c.n1;
        second = c.n2;
        third = c.n3;
        // No case expects a negative factor, so one that decay_tests fails to assign shows up
        // instead of passing with the value left by the case before.
        decay_1 = decay_2 = decay_3 = -1.0f;
        compute_decay();
        decay_tests();
        const std::string at = std::to_string(c.n1) + "/" + std::to_string(c.n2) + "/" + std::to_string(c.n3);
        EXPECT_FLOAT_EQ(decay_1, static_cast<float>(c.f1 * decay)) << at;
        EXPECT_FLOAT_EQ(decay_2, static_cast<float>(c.f2 * decay)) << at;
        EXPECT_FLOAT_EQ(decay_3, static_cast<float>(c.f3 * decay)) << at;
    }
}

// These are the ties that none of the decay tests matches, unlike 25/75/75 above. The three preset
// factors are exact in binary, so plain equality proves that they were not written.
TEST_F(EngineTest, UncoveredTiesKeepThePreviousFactors)
{
    const int ties[][3] = {{50, 50, 50}, {75, 75, 25}, {75, 25, 75}, {25, 75, 25}, {75, 25, 25}};
    for (const auto& t : ties) {
        first = t[0];
        second = t[1];
        third = t[2];
        decay_1 = 0.5f;
        decay_2 = 0.25f;
        decay_3 = 0.125f;
        decay_tests();
        EXPECT_EQ(decay_1, 0.5f);
        EXPECT_EQ(decay_2, 0.25f);
        EXPECT_EQ(decay_3, 0.125f);
    }
}

TEST_F(EngineTest, OnlyDecayingPatchesDependOnTheDecayFactors)
{
    // Equal order values leave whatever factors were set before.
    first = second = third = 60;
    const struct {
        int mode;
        bool depends;
    } cases[] = {
        {0, false}, {1, true},  {2, true}, {3, true},  {4, true},  {5, true},
        {6, false}, {7, false}, {8, true}, {9, false}, {10, true},
    };
    for (const auto& c : cases) {
        math_mode = static_cast<signed char>(c.mode);
        std::vector<uint8_t> runs[2];
        for (int r = 0; r < 2; ++r) {
            // The tie set above keeps the generation from replacing these factors, so they are the
            // one intended difference between the two runs: no decay against 0.004 per step.
            decay_1 = decay_2 = decay_3 = r == 0 ? 0.0f : 0.004f;
            // y, temp_y and the ticks outlive a generation. Without putting them back, the second
            // run would start from where the first ended and could differ for reasons other than
            // decay.
            y = 451.0f;
            temp_y = 0.0f;
            FakeTicks::reset();
            generate_patch(FakeTicks::hooks());
            runs[r] = wave();
        }
        if (c.depends)
            EXPECT_NE(runs[0], runs[1]) << math_names[c.mode];
        else
            EXPECT_EQ(runs[0], runs[1]) << math_names[c.mode];
    }
}

// With order values 25, 75 and 150 the third partial gets the full decay, the second 0.15 of it
// and the first 0.1. Over 1,800 samples the full rate takes off 5.265, so mode 2 ends its third
// amplitude at -0.265, while mode 1 leaves its first at 5 - 0.5265 = 4.4735.
TEST_F(EngineTest, AmplitudesAfterOneGenerationOfTheInitialSettings)
{
    // 1,800 samples with decay 0.002925: the fastest factor takes 5 to zero
    // after 1,710 samples. "stop" marks an amplitude that must have stopped
    // at the first value of 0.0 or below, within one step of zero.
    constexpr double D = 0.002925, N = 1800, stop = 1e9;
    const struct {
        int mode;
        double a1, a2, a3;
    } cases[] = {
        {0, 5, 5, 5},
        {1, 5 - N * 0.1 * D, 5 - N * 0.15 * D, stop},
        {2, 5 - N * 0.1 * D, 5 - N * 0.15 * D, 5 - N * D},   // runs on below zero
        {3, 5 - N * 0.1 * D, 5 - N * 0.15 * D, stop},
        {4, 5, stop, stop},   // a2 by 2D, a3 by D
        {5, 5 - N * 0.1 * D, 5 - N * 0.15 * D, stop},
        {6, 5, 5, 5},
        {7, 5 - N * D, 5 + N * D, 5 - N * D},   // a2 grows
        {8, 5 - N * 0.1 * D, 5 - N * 0.15 * D, stop},
        {9, 5, 5, 5},
        {10, 5 - N * 0.1 * D, 5 - N * 0.15 * D, stop},
    };
    for (const auto& c : cases) {
        math_mode = static_cast<signed char>(c.mode);
        // Nothing is reset between modes, so each generation must reload the working amplitudes
        // from the settings; otherwise the next case would not start from 5.
        generate_patch(FakeTicks::hooks());
        const float got[3] = {ampsub1, ampsub2, ampsub3};
        const double want[3] = {c.a1, c.a2, c.a3};
        // The step bounds how far a stopped amplitude may overshoot zero. In mode 4 the second one
        // loses 0.00585 a sample and is used up after 855 samples.
        const double step[3] = {0.1 * D, c.mode == 4 ? 2 * D : 0.15 * D, D};
        for (int k = 0; k < 3; ++k) {
            if (want[k] == stop) {
                EXPECT_LE(got[k], 0.0f) << math_names[c.mode] << " partial " << k + 1;
                EXPECT_GT(got[k], -step[k]) << math_names[c.mode] << " partial " << k + 1;
            } else {
                EXPECT_NEAR(got[k], want[k], 1e-3) << math_names[c.mode] << " partial " << k + 1;
            }
        }
    }
}

TEST_F(EngineTest, ValuesAreClippedThenTruncated)
{
    const struct {
        float in;
        float clipped;
        uint8_t stored;
    } cases[] = {
        {300.7f, 255.0f, 255}, {-3.2f, 0.0f, 0},  {127.99f, 127.99f, 127}, {255.0f, 255.0f, 255},
        {255.5f, 255.0f, 255}, {0.99f, 0.99f, 0}, {-0.0001f, 0.0f, 0},     {128.0f, 128.0f, 128},
    };
    for (const auto& c : cases) {
        float v = c.in;
        EXPECT_EQ(clip_sample(v), c.stored) << c.in;
        EXPECT_EQ(v, c.clipped) << c.in;
    }
}

namespace {
// Kept outside the test because the hook is a plain function with nowhere else to put its calls;
// it must be cleared before each generation.
std::vector<uint16_t> progress_calls;
void record_progress(uint16_t done) { progress_calls.push_back(done); }
}   // namespace

TEST_F(EngineTest, ProgressComesEveryTenSamplesAndEndsFull)
{
    for (int d : {15, 77, 200}) {
        duration = d;
        progress_calls.clear();
        PatchHooks hooks;
        hooks.progress = record_progress;
        generate_patch(hooks);
        ASSERT_EQ(progress_calls.size(), length / 10u) << "duration " << d;
        for (size_t k = 0; k < progress_calls.size(); ++k) ASSERT_EQ(progress_calls[k], 10 * (k + 1));
        EXPECT_EQ(progress_bar_right(progress_calls.back(), length), status_x + 100);
        // The integer division gives 0 for all three lengths, as each is above 1,000: the first
        // call leaves the bar at its left edge.
        EXPECT_EQ(progress_bar_right(10, length), status_x + 1000 / length);
    }
}

// A crossing needs temp_y and the previous y strictly on opposite sides of 128. Only then does
// temp_y take over y, so it holds the value at the last crossing, not that of the last sample: 200
// followed by 150 leaves it at 200.
TEST_F(EngineTest, PrototypeCrossingDetector)
{
    math_mode = 4;
    const struct {
        float temp_y, previous;
        bool crossing;
    } cases[] = {
        {0.0f, 451.0f, true},   // a fresh screen: the preview row follows temp_y 0.0
        {0.0f, 351.0f, true},    {200.0f, 100.0f, true},  {100.0f, 200.0f, true},
        {128.0f, 200.0f, false},   // equality with 128 is no crossing
        {200.0f, 128.0f, false}, {200.0f, 150.0f, false}, {100.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        temp_y = c.temp_y;
        y = c.previous;
        format = 0;
        x = 0.01f;
        patch_value(FakeTicks::hooks());
        EXPECT_EQ(format, c.crossing ? 1 : 0) << c.temp_y << " then " << c.previous;
        EXPECT_EQ(temp_y, c.crossing ? c.previous : c.temp_y);
        // The sum is formed in double and then rounded to float; adding 0.001f instead could miss
        // this exact comparison by a rounding step.
        EXPECT_EQ(x, c.crossing ? static_cast<float>(0.01f + 0.001) : 0.01f) << "nudged only on format 1";
    }
}

TEST_F(EngineTest, PrototypeFirstSampleOnAFreshScreenIsNudged)
{
    math_mode = 4;
    generate_patch(FakeTicks::hooks());
    const std::vector<uint8_t> fresh = wave();

    // Restores the starting state, so that the second generation differs from the first only in
    // the y set next.
    enter_patch_state();
    y = 128.0f;   // no crossing possible on the first sample
    generate_patch(FakeTicks::hooks());
    const std::vector<uint8_t> unnudged = wave();

    EXPECT_EQ(fresh[0], unnudged[0]) << "the nudge moves x only after the sum";
    EXPECT_NE(fresh, unnudged);
}
