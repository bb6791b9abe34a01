#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "screen_fixture.h"

using namespace synth;

namespace {

constexpr int WAVE = 2, DIM = 7, WHITE = 15, VALUE = 3;

std::vector<int> default_user_pattern()
{
    std::vector<int> v(100, 0);
    v[0] = 50;
    for (int k = 26; k <= 49; ++k) v[k] = 1;
    for (int k = 51; k <= 74; ++k) v[k] = -1;
    for (int k = 76; k <= 99; ++k) v[k] = -2;
    return v;
}

std::vector<int> user_pattern() { return {level_prog, level_prog + 100}; }

std::string field(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%3d", value);
    return text;
}

}   // namespace

TEST_F(PatchScreen, EntryShowsTheSettingsAndPattern1)
{
    const struct {
        int x, y;
        const char* text;
    } fields[] = {
        {171, 371, " 41"}, {199, 385, " 25"}, {207, 410, " 75"}, {199, 435, "150"},
        {427, 367, " 15"}, {405, 395, "  5"}, {405, 420, "  5"}, {405, 445, "  5"},
    };
    for (const auto& f : fields) EXPECT_EQ(text_at(f.x, f.y, 3, VALUE), f.text) << f.x << "," << f.y;
    EXPECT_EQ(text_at(70, 347, 16, VALUE), " Sinusoidal Plus");
    EXPECT_EQ(text_at(355, 327, 4, DIM), "Edit");
    EXPECT_EQ(text_at(115, 371, 7, WHITE), "Volume:");

    // Markers stand at track left + 1 + value.
    const struct {
        int x, y;
    } markers[] = {{91, 375}, {75, 400}, {125, 425}, {200, 450}, {265, 383}, {335, 400}, {335, 425}, {335, 450}};
    for (const auto& m : markers) EXPECT_EQ(host->pixel(m.x, m.y), VALUE) << m.x << "," << m.y;

    // Pattern 1 at half scale: a rise to row 376 by column 506, a hold, and
    // a fall ending at row 444 in the last column.
    EXPECT_EQ(rows_in_column(506, 351, 451, WAVE).front(), 376);
    for (int x = 507; x <= 521; ++x) EXPECT_EQ(rows_in_column(x, 351, 451, WAVE), std::vector<int>{376}) << x;
    EXPECT_EQ(rows_in_column(600, 351, 451, WAVE).back(), 444);
    EXPECT_TRUE(rows_in_column(601, 351, 451, WAVE).empty());
}

TEST_F(PatchScreen, SlidersStopAtTheirLimits)
{
    const struct {
        const char* name;
        int x, y, field_x, field_y;
        int* var;
        int low, high;
        bool volume;
    } cases[] = {
        {"Volume", 75, 375, 171, 371, &amp, 46, 1, true},
        {"Duration", 300, 383, 427, 367, &duration, 15, 200, false},
        {"First", 150, 400, 199, 385, &first, 0, 250, false},
        {"Amp 3", 350, 450, 405, 445, &amp3, 0, 40, false},
    };
    for (const auto& c : cases) {
        drag(c.x, c.y, 0);
        EXPECT_EQ(*c.var, c.low) << c.name;
        EXPECT_EQ(text_at(c.field_x, c.field_y, 3, VALUE), field(c.volume ? 51 - c.low : c.low)) << c.name;
        drag(c.x, c.y, 639);
        EXPECT_EQ(*c.var, c.high) << c.name;
        EXPECT_EQ(text_at(c.field_x, c.field_y, 3, VALUE), field(c.volume ? 51 - c.high : c.high)) << c.name;
    }
    // The markers went with the values: Volume 50 at x 100, Duration 200 at 450.
    EXPECT_EQ(host->pixel(100, 375), VALUE);
    EXPECT_EQ(host->pixel(55, 375), 0);
    EXPECT_EQ(host->pixel(450, 383), VALUE);
}

TEST_F(PatchScreen, ClickWithoutMovementKeepsValueAndPointer)
{
    host->move(120, 400);   // on the first order track, away from its marker
    ASSERT_TRUE(host->wait_idle());
    const std::vector<uint8_t> before = host->screen();
    host->click(120, 400);
    EXPECT_EQ(first, 25);
    EXPECT_EQ(text_at(199, 385, 3, VALUE), " 25");
    EXPECT_EQ(host->pixel(75, 400), VALUE);
    // The pointer is back at the click position.
    EXPECT_EQ(old_x, 120);
    EXPECT_EQ(old_y, 400);
    EXPECT_EQ(save_x, 110);
    EXPECT_EQ(save_y, 396);
    EXPECT_EQ(host->pixel(115, 400), mouse_color);
    // The screen is as before the click, the pointer drawn where it was.
    const std::vector<uint8_t> after = host->screen();
    EXPECT_EQ(after, before);
}

TEST_F(PatchScreen, EachAmpTrackChangesOnlyItsAmplitude)
{
    const int tracks_y[3] = {400, 425, 450};
    int* const amps[3] = {&amp1, &amp2, &amp3};
    int expected[3] = {5, 5, 5};
    for (int k = 0; k < 3; ++k) {
        expected[k] = 20 + 5 * k;
        drag(340, tracks_y[k], 330 + expected[k]);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(*amps[j], expected[j]) << "after Amp " << k + 1;
        EXPECT_EQ(first, 25);
        EXPECT_EQ(second, 75);
        EXPECT_EQ(third, 150);
        EXPECT_EQ(text_at(405, 370 + 25 * (k + 1), 3, VALUE), field(expected[k]));
    }
}

TEST_F(PatchScreen, PreviousPatchCyclesBackwardsThroughAllPatches)
{
    const struct {
        int mode;
        const char* name;
    } steps[] = {
        {2, "    Eccentric"}, {1, "    Sigmoidal"}, {0, "   Sinusoidal"}, {10, "     6 Voice"}, {9, "      Noise"},
    };
    for (const auto& s : steps) {
        host->click(60, 350);
        EXPECT_EQ(math_mode, s.mode);
        std::string shown = s.name;
        shown.resize(16, ' ');
        EXPECT_EQ(text_at(70, 347, 16, VALUE), shown);
    }
    for (int k = 0; k < 10; ++k) host->click(60, 350);
    EXPECT_EQ(math_mode, 10) << "eleven clicks go once round";
}

TEST_F(PatchScreen, EnvelopeArrowsAndTheEditLabel)
{
    // "Edit" does nothing while a preset is selected.
    host->move(370, 330);
    ASSERT_TRUE(host->wait_idle());
    const std::vector<uint8_t> before = host->screen();
    host->click(370, 330);
    EXPECT_EQ(host->screen(), before);

    for (int k = 2; k <= 6; ++k) {
        host->click(352, 350);
        EXPECT_EQ(envl, k);
        EXPECT_EQ(old_envl, k);
        EXPECT_EQ(change_ptr, 9 * (k - 1));
        EXPECT_EQ(text_at(355, 327, 4, k == 6 ? WHITE : DIM), "Edit") << "pattern " << k;
    }
    // The default user pattern starts at height 50.
    EXPECT_EQ(rows_in_column(502, 351, 451, WAVE).front(), 401);
    EXPECT_EQ(rows_in_column(530, 351, 451, WAVE), std::vector<int>{398});

    host->click(352, 350);
    EXPECT_EQ(envl, 6) << "no pattern after the user pattern";

    host->click(369, 350);
    EXPECT_EQ(envl, 5);
    EXPECT_EQ(text_at(355, 327, 4, DIM), "Edit");
    // Preset 5: up to 100 (50 rows) in 30 % and held there.
    for (int x = 535; x <= 600; x += 5) {
        const std::vector<int> rows = rows_in_column(x, 351, 451, WAVE);
        ASSERT_EQ(rows.size(), 1u) << x;
        EXPECT_NEAR(rows[0], 401, 1) << x;
    }
    for (int k = 0; k < 6; ++k) host->click(369, 350);
    EXPECT_EQ(envl, 1) << "no pattern before pattern 1";
    EXPECT_EQ(change_ptr, 0);
}

namespace {
// Pushes the mouse against the right edge until the cross-hair got there:
// the pointer jumps ahead, the drawing follows one column per step.
void sweep_right(ScriptHost& host, int y)
{
    int x = 0;
    for (int k = 0; k < 5000 && x < 600; ++k) {
        host.move(600, y);
        host.wait(0.001);
        host.hold([&] { x = env_x; });
    }
    host.wait(0.5);
}
}   // namespace

TEST_F(PatchScreen, DrawingModeWritesEveryColumnOfAFastSweep)
{
    for (int k = 0; k < 5; ++k) host->click(352, 350);
    host->click(370, 330);   // "Edit": the drawing mode
    ASSERT_EQ(env_x, 551);

    // Vertical movement alone, with the button held, changes nothing.
    host->press();
    host->move(551, 370);
    ASSERT_TRUE(host->wait_idle());
    host->release();
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(prog_env[49], 74) << "the default height of column 49";
    EXPECT_EQ(prog_env[0], 50);

    host->move(502, 381);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(env_x, 502);
    host->press();
    sweep_right(*host, 381);
    EXPECT_EQ(env_x, 600);

    // Escape with the button held waits for the release; other keys are ignored.
    host->key('a');
    host->key(27);
    host->wait(0.5);
    EXPECT_EQ(user_pattern(), default_user_pattern()) << "still drawing: levels are rebuilt on leaving";
    host->release();
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(key, 999);

    std::vector<int> heights(100);
    int sum = 0;
    for (int k = 0; k < 100; ++k) heights[k] = sum += level_prog[k];
    for (int k = 0; k <= 98; ++k) EXPECT_EQ(heights[k], 70) << "column " << k;
    EXPECT_EQ(heights[99], 2) << "column 99 cannot be reached";
    for (int x = 502; x <= 600; x += 7) EXPECT_EQ(host->pixel(x, 381), WAVE) << x;
    EXPECT_EQ(host->pixel(551, 360), 0) << "the cross-hair is gone";

    // Back in the screen's loop: the arrows work again.
    host->click(369, 350);
    EXPECT_EQ(envl, 5);
}

TEST_F(PatchScreen, RightClickShufflesOnceLeftHoldKeepsShuffling)
{
    auto values = [] { return std::vector<int>{first, second, third, amp1, amp2, amp3}; };
    host->move(250, 329);
    ASSERT_TRUE(host->wait_idle());
    host->press(2);
    ASSERT_TRUE(host->wait_idle());
    // The first round waits for the release with the fields cleared.
    EXPECT_EQ(text_at(199, 385, 3, VALUE), "   ");
    host->release(2);
    ASSERT_TRUE(host->wait_idle());
    const std::vector<int> shuffled = values();
    EXPECT_NE(shuffled, (std::vector<int>{25, 75, 150, 5, 5, 5}));
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(shuffled[k], 10);
        EXPECT_LE(shuffled[k], 199);
        EXPECT_GE(shuffled[k + 3], 1);
        EXPECT_LE(shuffled[k + 3], 40);
    }
    EXPECT_EQ(text_at(199, 385, 3, VALUE), field(first));
    EXPECT_EQ(text_at(405, 445, 3, VALUE), field(amp3));
    EXPECT_EQ(host->pixel(first + 50, 400), VALUE);
    host->wait(1.0);
    EXPECT_EQ(values(), shuffled) << "one click, one shuffle";
    EXPECT_EQ(amp, 10);
    EXPECT_EQ(duration, 15);
    EXPECT_EQ(math_mode, 3);

    host->press(1);
    host->wait(1.0);
    const std::vector<int> early = values();
    host->wait(1.0);
    const std::vector<int> later = values();
    host->release(1);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_NE(early, later) << "holding the left button keeps shuffling";
}

TEST_F(PatchScreen, LeavingAndReenteringRestoresPattern1AndTheDefaultUserPattern)
{
    for (int k = 0; k < 5; ++k) host->click(352, 350);
    host->click(370, 330);
    host->move(502, 420);
    ASSERT_TRUE(host->wait_idle());
    host->press();
    for (int k = 0; k < 30; ++k) {
        host->move(540, 420);
        host->wait(0.001);
    }
    host->release();
    ASSERT_TRUE(host->wait_idle());
    host->key(27);
    ASSERT_TRUE(host->wait_idle());
    ASSERT_NE(user_pattern(), default_user_pattern());
    drag(340, 400, 360);   // amp1 = 30, kept for the run
    ASSERT_EQ(amp1, 30);

    quit_editor();
    ASSERT_TRUE(host->wait_idle());
    open_editor(true);

    EXPECT_EQ(envl, 1);
    EXPECT_EQ(change_ptr, 0);
    EXPECT_EQ(user_pattern(), default_user_pattern());
    EXPECT_EQ(rows_in_column(510, 351, 451, WAVE), std::vector<int>{376});
    EXPECT_EQ(text_at(355, 327, 4, DIM), "Edit");
    EXPECT_EQ(text_at(405, 395, 3, VALUE), " 30");
    for (int k = 0; k < 5; ++k) host->click(352, 350);
    EXPECT_EQ(rows_in_column(502, 351, 451, WAVE).front(), 401);
}

TEST_F(PatchScreen, CreateSampleReplacesTheSample)
{
    // The Prototype's first generation on a fresh screen crosses at its
    // first sample (the preview left its last row in y), as the engine's
    // fresh state does.
    for (int k = 0; k < 10; ++k) host->click(60, 350);
    ASSERT_EQ(math_mode, 4);
    create_sample();
    EXPECT_EQ(length, 1800);
    EXPECT_EQ(wave_pos, 0);
    EXPECT_EQ(fnv1a(smp_wave, length), 4025538373u) << "the engine's Prototype";

    host->click(60, 350);
    ASSERT_EQ(math_mode, 3);
    drag(300, 383, 266);   // Duration 16: 1,920 samples
    ASSERT_EQ(duration, 16);
    create_sample();
    EXPECT_EQ(length, 1920);
    drag(300, 383, 265);
    ASSERT_EQ(duration, 15);
    create_sample();
    EXPECT_EQ(length, 1800);
    EXPECT_EQ(fnv1a(smp_wave, length), 2815327383u) << "the engine's Sinusoidal Plus";
    // The sample meter: 1,800 / 510 = 3 columns past its left edge.
    EXPECT_EQ(host->pixel(494, 300), 7);
    EXPECT_EQ(host->pixel(495, 300), 0);
    // The progress box and its shadow are gone.
    EXPECT_EQ(host->pixel(280, 270), main_background_color);
    EXPECT_EQ(host->pixel(369, 278), main_background_color);
}
