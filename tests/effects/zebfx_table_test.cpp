// zebfx against the editor itself: the same file loaded in the editor and
// given to zebfx, each effect of zebfx's command line picked from its menu
// with the value set in its dialog, and the editor's sample compared byte
// for byte with what zebfx wrote.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>

#include "../zebfx/zebfx_fixture.h"
#include "core/state/state.h"
#include "effects/math/effect.h"
#include "fx_fixture.h"
#include "machine/machine_impl.h"

namespace {

struct TableCase {
    std::string words;                 // zebfx's effects, applied in the editor in the same order
    unsigned samples = 30000;          // of the test wave loaded
    std::string extension = "SMP";     // the configured one, and that of both files
    unsigned tick = 0;                 // the BIOS tick byte as Noise starts: zebfx's --seed
    std::optional<Bytes> mix_file{};   // B.<extension>, for mix=B.<extension>
};

void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.words << " on " << c.samples << " samples, extension " << c.extension << ", tick " << c.tick;
}

// The case number and its first words; the whole row is in the failure
// message (PrintTo).
std::string case_name(const ::testing::TestParamInfo<TableCase>& info)
{
    std::string name = "c" + std::to_string(info.index) + "_";
    for (char ch : info.param.words.substr(0, 20)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// The file the editor loads as "A": a raw file loads all but its last
// byte; with the extension WAV, a 44-byte header goes first.
Bytes input_file(const TableCase& c)
{
    Bytes file = c.extension == "WAV" ? Bytes(44, 0) : Bytes();
    const Bytes wave = test_wave(c.samples);
    file.insert(file.end(), wave.begin(), wave.end());
    file.push_back(0x5A);
    return file;
}

// A 16-bit stereo WAV at 22,050 Hz, which the mixer decodes and converts.
Bytes stereo_wav(unsigned frames)
{
    Bytes b(44 + frames * 4);
    auto put = [&](std::size_t at, uint32_t v, int n) {
        for (int k = 0; k < n; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    std::memcpy(&b[0], "RIFF", 4);
    put(4, 36 + frames * 4, 4);
    std::memcpy(&b[8], "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 2, 2);
    put(24, 22050, 4);
    put(28, 22050 * 4, 4);
    put(32, 4, 2);
    put(34, 16, 2);
    std::memcpy(&b[36], "data", 4);
    put(40, frames * 4, 4);
    for (unsigned f = 0; f < frames; ++f) {
        put(44 + f * 4, static_cast<uint16_t>((f * 977) % 20000 - 10000), 2);
        put(46 + f * 4, static_cast<uint16_t>((f * 331) % 16000 - 8000), 2);
    }
    return b;
}

class ZebfxTable : public FxTest, public ::testing::WithParamInterface<TableCase> {
protected:
    // One word of zebfx's command line through the editor's menus, from
    // the FX menu and back to it.
    void apply(const std::string& word, unsigned tick)
    {
        const std::size_t eq = word.find('=');
        const Effect* e = effect_named(word.substr(0, eq));
        ASSERT_NE(e, nullptr) << word;
        if (e->takes_file) {   // the mixer, in the edit menu
            click(MENU_X, FX_QUIT);
            click(MENU_X, EDIT_MIX);
            click(MENU_X, chooser_row_y(3));   // after ".", ".." and A
            click(MENU_X, EDIT_FX);
            return;
        }
        const bool more = e->menu == EffectMenu::more_fx;
        if (more) open_more_fx();
        const int item = rig::menu_y(more ? Menu::more_fx : Menu::fx, e->menu_text);
        if (e->seeded) {
            seeded_at(item, tick);
        } else {
            click(MENU_X, item);
            if (e->asks()) {
                const Dialog dialog = dialog_of(*e);
                if (eq != std::string::npos) {
                    const int value = std::stoi(word.substr(eq + 1));
                    drag_knob(dialog, dialog.knob_x(value));
                    char shown[8];
                    std::snprintf(shown, sizeof shown, "%3d", value);
                    ASSERT_EQ(text_at(dialog.value_x(), dialog.y + 10, 3, status_text_color), shown) << word;
                }
                do_it(dialog);
            }
        }
        if (more) click(MENU_X, MORE_QUIT);
    }

    // A seeded effect (Noise) as a user picks it at `item`, seeded from the
    // tick byte `tick`: the item acts on the press and waits for the
    // release, so the byte is set while the button is held, right after a
    // tick of the count (the next is 55 ms of machine time away), and the
    // release lets the effect go on.
    void seeded_at(int item, unsigned tick)
    {
        host->move(MENU_X, item);
        ASSERT_TRUE(host->wait_idle());
        host->press(1);
        ASSERT_TRUE(host->wait_idle());
        BiosData& bios = host->machine().bios;
        const uint32_t before = bios.ticks();
        for (int ms = 0; ms < 100 && bios.ticks() == before; ++ms) host->wait(0.001);
        ASSERT_NE(bios.ticks(), before) << "the BIOS tick count stands still";
        host->hold([&] { bios.set_byte(BiosData::TICK_COUNT, static_cast<uint8_t>(tick)); });
        host->release(1);
        ASSERT_TRUE(host->wait_idle());
        away();
    }
};

TEST_P(ZebfxTable, GivesWhatTheEditorsMenusGive)
{
    const TableCase& c = GetParam();
    write_sample("A." + c.extension, input_file(c));
    if (c.mix_file) write_sample("B." + c.extension, *c.mix_file);

    const fs::path out = tree.path() / "zebfx.out";
    std::vector<std::string> args = {"--seed", std::to_string(c.tick), "A." + c.extension, out.string()};
    std::istringstream words(c.words);
    for (std::string w; words >> w;) args.push_back(w);
    const ZebfxRun r = run_zebfx(samples, args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    launch(0, c.extension);
    ASSERT_FALSE(HasFatalFailure());
    load_row(2);
    ASSERT_EQ(length, c.samples);
    open_fx();
    std::istringstream steps(c.words);
    for (std::string w; steps >> w;) {
        apply(w, c.tick);
        ASSERT_FALSE(HasFatalFailure()) << w;
    }

    const Bytes editor = sample();
    const Bytes zebfx = read_bytes(out);
    ASSERT_EQ(zebfx.size(), editor.size());
    EXPECT_TRUE(zebfx == editor) << "first difference at "
                                 << std::mismatch(zebfx.begin(), zebfx.end(), editor.begin()).first - zebfx.begin();
}

const Bytes mix_longer = test_wave(40000);
const Bytes mix_shorter = test_wave(5000);

// Every effect of the effect table at its dialog's initial value and at
// both ends of its range; a seeded one (Noise) from tick bytes on both sides
// of the sign. A new effect is in this table with its row there.
std::vector<TableCase> every_effect()
{
    std::vector<TableCase> cases;
    for (const Effect* e : effect_table()) {
        if (e->takes_file) continue;   // with its files, below
        if (e->seeded) {
            for (unsigned tick : {0, 7, 127, 200, 255})
                cases.push_back({.words = e->name, .samples = 20000, .tick = tick});
            continue;
        }
        cases.push_back({.words = e->name});
        if (!e->asks()) continue;
        for (int value : {e->dialog.lower, e->dialog.upper})
            cases.push_back({.words = std::string(e->name) + "=" + std::to_string(value)});
    }
    return cases;
}

const TableCase edges[] = {
    // The edges of the arithmetic: an odd length reversed, a last block
    // left whole; a flange of 0 changes nothing; an echo too long to fit
    // leaves the sample; one ending right at the store's end; a sample too
    // short to compress or too long to expand.
    TableCase{.words = "reverse", .samples = 30001},
    TableCase{.words = "distortion", .samples = 30001},
    TableCase{.words = "flange=0"},
    TableCase{.words = "echo=200", .samples = 50000},
    TableCase{.words = "echo=1", .samples = 65411},
    TableCase{.words = "compress", .samples = 1300},
    TableCase{.words = "expand", .samples = 32767},
    // The mixer: a shorter file (later samples keep theirs), a longer
    // one (cut to the sample), a WAV of raw bytes (its header skipped),
    // a 16-bit stereo WAV (decoded and converted), an empty file.
    TableCase{.words = "mix=B.SMP", .samples = 20000, .mix_file = Bytes(mix_shorter.rbegin(), mix_shorter.rend())},
    TableCase{.words = "mix=B.SMP", .samples = 20000, .mix_file = Bytes(mix_longer.rbegin(), mix_longer.rend())},
    TableCase{.words = "mix=B.WAV",
              .samples = 20000,
              .extension = "WAV",
              .mix_file = Bytes(mix_longer.begin(), mix_longer.begin() + 30000)},
    TableCase{.words = "mix=B.WAV", .samples = 20000, .extension = "WAV", .mix_file = stereo_wav(30000)},
    TableCase{.words = "mix=B.SMP", .samples = 20000, .mix_file = Bytes()},
    // Chains, in order; a value left out is the one the dialog shows by then.
    TableCase{.words = "echo=20 echo", .samples = 20000},
    TableCase{.words = "expand echo=5 reverse fadeout=30 compress amplitude=-40 chorus", .samples = 20000},
    TableCase{.words = "flange=-30 noise mix=B.SMP limiter=100 noise slewer",
              .samples = 20000,
              .tick = 200,
              .mix_file = mix_shorter},
    // The largest sample loading gives.
    TableCase{.words = "reverse fadeout", .samples = 65530},
};

INSTANTIATE_TEST_SUITE_P(Effects, ZebfxTable, ::testing::ValuesIn(every_effect()), case_name);
INSTANTIATE_TEST_SUITE_P(Edges, ZebfxTable, ::testing::ValuesIn(edges), case_name);

}   // namespace
