// Files in the editor's own forms read through its menus as they always
// were: a WAV file of its own 44-byte form is a raw sample behind its
// header (loading leaves the file's last byte out and counts its limit on
// the file, the mixer reads to the file's end, AMIGA mode makes its bytes
// unsigned), and under a raw extension a file that only begins like a
// sound file loads and mixes raw.
#include "core/state/state.h"
#include "editor_fixture.h"
#include "files/forms/wav_header.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The WAV file a save writes for `samples`.
Bytes own_wav(const Bytes& samples)
{
    const auto h = wav_header_bytes(static_cast<uint16_t>(samples.size()));
    return cat(Bytes(h.begin(), h.end()), samples);
}

Bytes repeat(std::size_t n, uint8_t v) { return Bytes(n, v); }

struct Case {
    const char* what;
    int mode;                // sample mode: 0 PC, 1 AMIGA
    const char* extension;   // the configured one
    Bytes base;              // "a-base", loaded first
    Bytes file;              // "b-file", then loaded, or mixed in
    bool mix;
    Bytes expected;            // the sample afterwards
    bool own_header = false;   // the file's header becomes wav_header
};

const Bytes TEN_ZEROS = own_wav(repeat(10, 0));   // 44 + 10 bytes, as zebfx saves them
const Bytes TWENTY_200 = repeat(21, 200);         // a raw file of 20 samples and its last byte
const Bytes LONG_WAV = own_wav(repeat(65530, 77));
const Bytes ID3_HEAD = {'I', 'D', '3', 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
const Bytes OGG_HEAD = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
const Bytes FLAC_HEAD = {'f', 'L', 'a', 'C', 0, 0, 0, 34, 9, 9, 9, 9, 9};
// A WAV file whose data chunk runs past its end: damaged.
const Bytes DAMAGED_WAV =
    cat({'R', 'I', 'F',  'F',  0xFF, 0, 0,    0,    'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0, 0,    1, 0,
         1,   0,   0x22, 0x56, 0,    0, 0x44, 0xAC, 0,   0,   2,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0x10, 0, 0},
        repeat(40, 150));

Bytes but_last(const Bytes& b) { return Bytes(b.begin(), b.end() - 1); }
Bytes first(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); }

const Case CASES[] = {
    {"own WAV mixed to its last byte", 0, "*", TWENTY_200, TEN_ZEROS, true, cat(repeat(10, 100), repeat(10, 200))},
    {"own WAV mixed under WAV", 0, "WAV", cat(repeat(44, 1), TWENTY_200), TEN_ZEROS, true,
     cat(repeat(10, 100), repeat(10, 200))},
    {"own WAV mixed as stored in AMIGA mode", 1, "*", repeat(21, 0), own_wav(repeat(10, 0)), true,
     cat(repeat(10, 64), repeat(10, 128))},
    {"own WAV loads all but the file's last byte", 0, "*", {}, TEN_ZEROS, false, repeat(9, 0), true},
    {"own WAV of 65,574 bytes", 0, "*", {}, LONG_WAV, false, repeat(65486, 77), true},
    {"own WAV of 65,574 bytes under WAV", 0, "WAV", {}, LONG_WAV, false, repeat(65486, 77), true},
    {"own WAV in AMIGA mode", 1, "WAV", {}, own_wav(repeat(4, 0)), false, repeat(3, 128), true},
    {"own WAV in AMIGA mode under SMP",
     1,
     "SMP",
     {},
     own_wav({0, 0x7F, 0x80, 0xFF, 1}),
     false,
     {128, 255, 0, 127},
     true},
    {"ID3 that is a raw sample", 0, "SMP", {}, ID3_HEAD, false, but_last(ID3_HEAD)},
    {"OggS that is a raw sample", 0, "SMP", {}, OGG_HEAD, false, but_last(OGG_HEAD)},
    {"fLaC that is a raw sample", 0, "*", {}, FLAC_HEAD, false, but_last(FLAC_HEAD)},
    {"fLaC that is a raw AMIGA sample",
     1,
     "RAW",
     {},
     FLAC_HEAD,
     false,
     [] {
         Bytes b = but_last(FLAC_HEAD);
         for (uint8_t& x : b) x = static_cast<uint8_t>(x + 128);
         return b;
     }()},
    {"damaged WAV under a raw extension", 0, "wav", {}, DAMAGED_WAV, false, but_last(DAMAGED_WAV)},
    {"OggS mixed raw", 0, "SMP", TWENTY_200, OGG_HEAD, true,
     [] {
         Bytes b = repeat(20, 200);
         for (std::size_t i = 0; i < OGG_HEAD.size(); ++i) b[i] = static_cast<uint8_t>((200 + OGG_HEAD[i]) / 2);
         return b;
     }()},
};

class OwnForms : public EditorTest, public ::testing::WithParamInterface<Case> {
protected:
    void mix_row(int row)
    {
        click(MENU_X, rig::menu_y(rig::Menu::main, "Edit..."));
        click(MENU_X, rig::menu_y(rig::Menu::edit, "Mix.."));
        click(MENU_X, chooser_row_y(row));
        click(MENU_X, rig::menu_y(rig::Menu::edit, "Quit"));
    }
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// The chooser lists the files of the configured extension.
std::string named(const char* stem, const char* extension)
{
    const std::string ext = extension;
    return std::string(stem) + (ext == "*" ? ".smp" : "." + ext);
}

}   // namespace

TEST_P(OwnForms, ReadAsTheyAlwaysWere)
{
    const Case& c = GetParam();
    int row = 2;
    if (!c.base.empty()) tree.file("samples/" + named("a-base", c.extension), c.base);
    const std::string file = named("b-file", c.extension);
    tree.file("samples/" + file, c.file);
    launch(c.mode, c.extension);
    if (!c.base.empty()) load_row(row++);
    if (c.mix) {
        const uint16_t before = length;
        mix_row(row);
        EXPECT_EQ(length, before);
        EXPECT_EQ(reverted, 1) << "the mix took its undo snapshot";
    } else {
        load_row(row);
        EXPECT_EQ(name(), file);
    }
    EXPECT_EQ(host->output(), "");
    EXPECT_EQ(sample(), c.expected);
    if (c.own_header) {
        EXPECT_EQ(Bytes(wav_header, wav_header + 44), first(c.file, 44)) << "the file's own header is kept";
    }
}

INSTANTIATE_TEST_SUITE_P(EditorFiles, OwnForms, ::testing::ValuesIn(CASES));

// Under a sound file's extension a file that cannot be decoded stays refused.
TEST_F(EditorTest, UnderASoundExtensionADamagedFileStaysRefused)
{
    tree.file("samples/a-base.wav", cat(repeat(44, 0), repeat(101, 90)));
    tree.file("samples/b-damaged.wav", DAMAGED_WAV);
    tree.file("samples/c-ogg.wav", OGG_HEAD);
    launch(1, "WAV");
    load_row(2);
    ASSERT_EQ(sample(), repeat(100, 90 + 128));
    for (int row : {3, 4}) {
        load_row(row);
        EXPECT_EQ(name(), "a-base.wav");
        EXPECT_EQ(sample(), repeat(100, 90 + 128));
    }
    EXPECT_EQ(host->output(), "Error opening b-damaged.wav: the data chunk runs past the end of the file\n"
                              "Error opening c-ogg.wav: not a sound file this editor reads\n");
}
