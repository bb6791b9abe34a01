// Both effect menus: each item runs its effect on the whole sample with the
// parameter's initial value, and the screen is put back around it.
#include <cstring>
#include <map>
#include <string>

#include "core/state/state.h"
#include "effects/math/sample_effects.h"
#include "fx_fixture.h"

namespace {
// Bursts 100 above and below the zero line, 20 samples every 40, with a
// little ripple, so that every effect has something to change.
std::vector<uint8_t> wave_file(unsigned samples)
{
    std::vector<uint8_t> b(samples + 1);
    for (unsigned i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(128 + 100 * ((i / 40) % 2 ? -1 : 1) * ((i % 40) < 20 ? 1 : 0) + (i * 7) % 13);
    return b;
}

// What each effect with its parameter's initial value gives, worked out
// on a copy of the sample block; the result is the new length.
using Expect = unsigned (*)(std::vector<uint8_t>& w, unsigned n);
std::vector<uint8_t> scratch(65535);
unsigned chorus_25(std::vector<uint8_t>& w, unsigned n)
{
    chorus_samples(w.data(), scratch.data(), n, 25, nullptr);
    return n;
}
unsigned echo_10(std::vector<uint8_t>& w, unsigned n)
{
    const std::vector<uint8_t> copy = w;
    return echo_samples(w.data(), copy.data(), n, 1200, nullptr);
}
unsigned reverse_all(std::vector<uint8_t>& w, unsigned n)
{
    reverse_samples(w.data(), n);
    return n;
}
unsigned smooth_all(std::vector<uint8_t>& w, unsigned n)
{
    smooth_samples(w.data(), n);
    return n;
}
unsigned clip_64(std::vector<uint8_t>& w, unsigned n)
{
    clip_samples(w.data(), n, 64);
    return n;
}
unsigned amplify_10(std::vector<uint8_t>& w, unsigned n)
{
    amplify_samples(w.data(), n, 10, nullptr);
    return n;
}
unsigned compress_all(std::vector<uint8_t>& w, unsigned n) { return compress_samples(w.data(), n, nullptr); }
unsigned expand_all(std::vector<uint8_t>& w, unsigned n) { return expand_samples(w.data(), n, nullptr); }
unsigned flange_25(std::vector<uint8_t>& w, unsigned n)
{
    return flange_samples(w.data(), scratch.data(), n, 25, nullptr);
}
unsigned limit_15(std::vector<uint8_t>& w, unsigned n)
{
    limit_samples(w.data(), n, 15, nullptr);
    return n;
}
unsigned distort_3(std::vector<uint8_t>& w, unsigned n)
{
    distort_samples(w.data(), n, 3);
    return n;
}
unsigned fade_75(std::vector<uint8_t>& w, unsigned n)
{
    fade_samples(w.data(), n, 75, nullptr);
    return n;
}
unsigned slew_all(std::vector<uint8_t>& w, unsigned n)
{
    slew_samples(w.data(), n, nullptr);
    return n;
}

// The row of every effect of the two menus but the seeded one (Noise, whose
// runs differ: below, and the zebfx table); a new effect needs its row here.
const std::map<std::string, Expect> expected_of = {
    {"chorus", chorus_25}, {"echo", echo_10},         {"reverse", reverse_all},   {"smooth", smooth_all},
    {"clipping", clip_64}, {"amplitude", amplify_10}, {"compress", compress_all}, {"expand", expand_all},
    {"flange", flange_25}, {"limiter", limit_15},     {"distortion", distort_3},  {"fadeout", fade_75},
    {"slewer", slew_all},
};
}   // namespace

TEST_F(FxTest, EveryItemRunsItsEffectWithTheInitialParameter)
{
    launch_with(wave_file(3000));
    const std::vector<uint8_t> before = sample();
    open_fx();
    for (const Effect* e : effect_table()) {
        if (e->menu == EffectMenu::edit || e->seeded) continue;
        const auto row = expected_of.find(e->name);
        ASSERT_NE(row, expected_of.end()) << e->name << " has no row in expected_of";
        const bool more = e->menu == EffectMenu::more_fx;
        if (more) open_more_fx();
        click(MENU_X, rig::menu_y(more ? Menu::more_fx : Menu::fx, e->menu_text));
        if (e->asks()) {
            const Dialog d = dialog_of(*e);
            EXPECT_EQ(text_at(d.x + 5, d.y + 10, static_cast<int>(std::strlen(d.prompt)), highlight_text), d.prompt);
            do_it(d);
        }
        std::vector<uint8_t> expected(smp_wave, smp_wave + 65535);
        std::copy(before.begin(), before.end(), expected.begin());
        const unsigned n = row->second(expected, 3000);
        EXPECT_EQ(length, n) << e->name;
        EXPECT_EQ(sample(), std::vector<uint8_t>(expected.begin(), expected.begin() + n)) << e->name;
        // The progress panels and the dialog are gone.
        for (int y : {350, 360, 375, 400})
            EXPECT_EQ(host->pixel(300, y), main_background_color) << e->name << " row " << y;
        if (n != before.size()) {   // the sample meter follows the length
            EXPECT_EQ(host->pixel(491 + length / 510, 300), 7) << e->name;
            EXPECT_EQ(host->pixel(492 + length / 510, 300), 0) << e->name;
        }
        // Back to the sample as loaded, whether or not the effect took a snapshot.
        set_sample(before);
        if (more) click(MENU_X, MORE_QUIT);
    }
    EXPECT_EQ(text_at(35, 405, 4, menu_text_color), "UNDO");   // the FX menu again
}

TEST_F(FxTest, TwoRunsOfNoiseDiffer)
{
    std::vector<uint8_t> flat(2001, 128);
    launch_with(flat);
    open_fx();
    open_more_fx();
    click(MENU_X, MORE_NOISE);
    const std::vector<uint8_t> first = sample();
    click(MENU_X, MORE_UNDO);
    ASSERT_EQ(sample(), std::vector<uint8_t>(2000, 128));
    host->wait(0.3);   // a few timer ticks later
    click(MENU_X, MORE_NOISE);
    const std::vector<uint8_t> second = sample();
    EXPECT_NE(first, std::vector<uint8_t>(2000, 128));
    EXPECT_NE(second, std::vector<uint8_t>(2000, 128));
    EXPECT_NE(first, second);
    for (std::size_t i = 1988; i < 2000; ++i) EXPECT_EQ(first[i], 128) << i;   // the last 12 samples are left
}

TEST_F(FxTest, QuitLeavesEachMenuForItsParent)
{
    launch();
    open_fx();
    EXPECT_EQ(text_at(35, 315 + 110, 4, menu_text_color), "Quit");
    open_more_fx();
    EXPECT_EQ(text_at(45, 325 + 70, 9, menu_text_color), "??????...");
    click(MENU_X, MORE_QUIT);
    EXPECT_EQ(text_at(35, 315 + 100, 7, menu_text_color), "More FX");
    EXPECT_EQ(host->pixel(197, 450), main_background_color);   // panel 6 erased
    click(MENU_X, FX_QUIT);
    EXPECT_EQ(text_at(25, 305 + 10, 5, menu_text_color), "FX...");
    EXPECT_EQ(host->pixel(188, 440), main_background_color);   // panel 3 erased
}
