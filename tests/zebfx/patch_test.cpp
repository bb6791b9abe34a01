// zebfx --patch against "Create Sample" of the editor, run on the scripted
// host: the patch editor's screen entered afresh, its settings and envelope
// pattern set as its sliders and arrows set them, then create_sample().
#include <sstream>

#include "core/state/patch_settings.h"
#include "synth/envelope.h"
#include "synth/patch_screen.h"
#include "synth/engine/patch_sliders.h"
#include "synth/engine/patch_state.h"
#include "zebfx_fixture.h"

using namespace synth;

namespace {

struct PatchCase {
    std::string settings;   // zebfx's SETTING=VALUE words
    int type = 4;           // the editor's first settings unless changed
    int volume = 41;
    int order[3] = {25, 75, 150};
    int amp[3] = {5, 5, 5};
    int duration = 15;
    int envelope = 1;
    std::vector<int> user;   // heights drawn from the first column
};

PatchCase with(std::string words, void (*change)(PatchCase&))
{
    PatchCase c;
    c.settings = std::move(words);
    change(c);
    return c;
}

PatchCase of_type(int type)
{
    PatchCase c;
    c.settings = "type=" + std::to_string(type);
    c.type = type;
    return c;
}

PatchCase wanted;
Bytes store(BLOCK_SIZE), created;

// The patch editor as a user drives it: entering draws pattern 1, the
// sliders set the values, each arrow click draws the next pattern, the
// drawing mode leaves the heights it was given as level changes.
void patch_program()
{
    gfx::init_graph();
    std::fill(store.begin(), store.end(), 0);
    smp_wave = store.data();
    length = 640;
    enter_patch_state();
    duration_test = duration;
    initial_preview();
    math_mode = static_cast<signed char>(wanted.type - 1);
    amp = amp_of(wanted.volume);
    first = wanted.order[0];
    second = wanted.order[1];
    third = wanted.order[2];
    amp1 = wanted.amp[0];
    amp2 = wanted.amp[1];
    amp3 = wanted.amp[2];
    duration = wanted.duration;
    while (envl < wanted.envelope) {
        ++envl;
        preview_refresh();
    }
    if (!wanted.user.empty()) {
        // What the drawing mode does with the columns drawn.
        user_heights_from_levels();
        for (std::size_t k = 0; k < wanted.user.size(); ++k) prog_env[k] = wanted.user[k];
        user_levels_from_heights();
    }
    create_sample();
    created.assign(smp_wave, smp_wave + length);
    smp_wave = nullptr;
    dos::exit(0);
}

void PrintTo(const PatchCase& c, std::ostream* os) { *os << c.settings; }

std::string case_name(const ::testing::TestParamInfo<PatchCase>& info)
{
    std::string name = "p" + std::to_string(info.index) + "_";
    for (char c : info.param.settings.substr(0, 20)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class PatchTable : public ZebfxTest, public ::testing::WithParamInterface<PatchCase> {};

TEST_P(PatchTable, GivesWhatCreateSampleGives)
{
    const PatchCase& c = GetParam();
    std::vector<std::string> args = {"--seed", "0", "--patch"};
    std::istringstream words(c.settings);
    for (std::string w; words >> w;) args.push_back(w);
    args.push_back("out");
    const ZebfxRun r = zebfx(args);
    ASSERT_EQ(r.status, 0) << r.err;

    wanted = c;
    on_machine(patch_program);
    const Bytes got = read_bytes(dir / "out");
    ASSERT_EQ(got.size(), static_cast<std::size_t>(120 * c.duration));
    EXPECT_TRUE(got == created);
}

std::vector<PatchCase> patch_cases()
{
    std::vector<PatchCase> cases;
    for (int type = 1; type <= 11; ++type) cases.push_back(of_type(type));
    cases.push_back(with("type=sinusoidal-plus", [](PatchCase&) {}));
    cases.push_back(with("type=Out-of-Control volume=5 duration=200", [](PatchCase& c) {
        c.type = 8;
        c.volume = 5;
        c.duration = 200;
    }));
    cases.push_back(
        with("type=9-voice volume=50 order1=250 order2=0 order3=120 amp1=40 amp2=0 amp3=17", [](PatchCase& c) {
            c.type = 9;
            c.volume = 50;
            c.order[0] = 250;
            c.order[1] = 0;
            c.order[2] = 120;
            c.amp[0] = 40;
            c.amp[1] = 0;
            c.amp[2] = 17;
        }));
    // Ties that no decay rule covers: the factors a fresh screen starts with.
    cases.push_back(with("type=2 order1=60 order2=60 order3=60", [](PatchCase& c) {
        c.type = 2;
        c.order[0] = c.order[1] = c.order[2] = 60;
    }));
    for (int pattern = 2; pattern <= 6; ++pattern) {
        PatchCase c;
        c.settings = "type=5 duration=40 envelope=" + std::to_string(pattern);
        c.type = 5;
        c.duration = 40;
        c.envelope = pattern;
        cases.push_back(c);
    }
    cases.push_back(with("type=1 envelope=6 user=0,10,20,40,80,100,100,90,60,30,5", [](PatchCase& c) {
        c.type = 1;
        c.envelope = 6;
        c.user = {0, 10, 20, 40, 80, 100, 100, 90, 60, 30, 5};
    }));
    PatchCase every;
    every.settings = "type=10 duration=30 envelope=6 user=";
    every.type = 10;
    every.duration = 30;
    every.envelope = 6;
    for (int k = 0; k < 99; ++k) {
        every.user.push_back((k * 37) % 101);
        every.settings += (k ? "," : "") + std::to_string(every.user.back());
    }
    cases.push_back(every);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ZebfxPatchTypes, PatchTable, ::testing::ValuesIn(patch_cases()), case_name);

}   // namespace
