// "Mix.." in the edit menu: a second file averaged into the sample.
#include "core/state/state.h"
#include "fx_fixture.h"

namespace {
std::vector<uint8_t> bytes_of(unsigned n, uint8_t (*value)(unsigned))
{
    std::vector<uint8_t> b(n);
    for (unsigned i = 0; i < n; ++i) b[i] = value(i);
    return b;
}
uint8_t loud(unsigned i) { return i % 2 ? 0 : 200; }

using MixerTest = FxTest;
}   // namespace

// Averaging a byte with itself gives the same byte, (v + v) / 2 = v, so the snapshot flag is the
// sign that the mix ran.
TEST_F(MixerTest, IntoItselfChangesNothingButTakesASnapshot)
{
    launch_with(ramp_file(1000));
    const std::vector<uint8_t> before = sample();
    mix_row(2);
    EXPECT_EQ(sample(), before);
    EXPECT_EQ(reverted, 1);
    EXPECT_EQ(host->pixel(300, 360), main_background_color);   // the box is gone
}

TEST_F(MixerTest, FileBytesAreAveragedIntoTheSample)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<uint8_t> expected;
    };
    const std::vector<uint8_t> wave = bytes_of(1000, loud);
    std::vector<uint8_t> halved = wave;
    // (200 + 128) / 2 = 164 and (0 + 128) / 2 = 64.
    for (auto& v : halved) v = v == 200 ? 164 : 64;
    std::vector<uint8_t> first_hundred = wave;
    // Samples beyond the end of the short file stay as they are; within it 200 becomes 105 and 0
    // becomes 5.
    for (unsigned i = 0; i < 100; ++i) first_hundred[i] = static_cast<uint8_t>((wave[i] + 10) / 2);
    const Case cases[] = {
        {"constant 128", std::vector<uint8_t>(1000, 128), halved},
        {"100 bytes", std::vector<uint8_t>(100, 10), first_hundred},
        {"longer than the sample", std::vector<uint8_t>(5000, 128), halved},
    };
    std::vector<uint8_t> file = wave;
    // Loading leaves out the file's last byte, so a spare one is added to get 1000 samples. Mixing
    // uses the last byte too: the 100-byte file changes 100 samples.
    file.push_back(0);
    write_sample("A.SMP", file);
    for (std::size_t k = 0; k < std::size(cases); ++k)
        write_sample(std::string(1, static_cast<char>('B' + k)) + ".SMP", cases[k].file);
    launch();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        // Loads A.SMP afresh, since the previous case's mix has changed the sample.
        load_row(2);
        ASSERT_EQ(sample(), wave);
        // Row 2 is A.SMP, so the cases B, C and D are on rows 3, 4 and 5.
        mix_row(3 + static_cast<int>(k));
        EXPECT_EQ(length, 1000) << cases[k].name;
        EXPECT_EQ(sample(), cases[k].expected) << cases[k].name;
    }
}

TEST_F(MixerTest, WavFilesSkipTheirHeader)
{
    // Neither header begins with "RIFF", so there are no chunks to follow and a fixed 44 bytes are
    // skipped.
    std::vector<uint8_t> a(44, 0xFF);
    std::vector<uint8_t> samples(1001, 200);
    a.insert(a.end(), samples.begin(), samples.end());
    write_sample("A.WAV", a);
    std::vector<uint8_t> b(44, 0);   // a header of zeros would pull samples down if mixed
    for (uint8_t v = 0; v < 10; ++v) b.push_back(static_cast<uint8_t>(100 + v));
    write_sample("B.WAV", b);
    launch(0, "WAV");
    load_row(2);
    ASSERT_EQ(length, 1000);
    mix_row(3);
    // The first sample becomes (200 + 100) / 2 = 150 and the tenth (200 + 109) / 2 = 154, rounded
    // down. Mixing from the header's first byte would give 100 instead of 150.
    for (unsigned i = 0; i < 10; ++i) EXPECT_EQ(smp_wave[i], (200 + 100 + i) / 2) << i;
    EXPECT_EQ(smp_wave[10], 200);
    EXPECT_EQ(smp_wave[999], 200);
    EXPECT_EQ(length, 1000);
}

TEST_F(MixerTest, AmigaModeMixesTheBytesAsStored)
{
    // Signed zeros load as silence, but mix as the unsigned value 0.
    write_sample("A.SMP", std::vector<uint8_t>(1001, 0));
    write_sample("B.SMP", std::vector<uint8_t>(1000, 0));
    launch(1);
    load_row(2);
    ASSERT_EQ(sample(), std::vector<uint8_t>(1000, 128));
    mix_row(3);
    // Loading turns the signed 0 into 128, while the mixed 0 is not converted: (128 + 0) / 2 = 64.
    // A converted 0 would leave 128.
    EXPECT_EQ(sample(), std::vector<uint8_t>(1000, 64));
}

TEST_F(MixerTest, CancellingChangesNothingAndTakesNoSnapshot)
{
    launch_with(ramp_file(1000));
    const std::vector<uint8_t> before = sample();
    click(MENU_X, MAIN_EDIT);
    click(MENU_X, EDIT_MIX);
    EXPECT_EQ(text_at(235, 355, 16, menu_text_color), "Pick file to mix");
    click(CHOOSER_QUIT_X, CHOOSER_QUIT_Y);
    EXPECT_EQ(sample(), before);
    EXPECT_EQ(reverted, 0);
    EXPECT_EQ(host->pixel(300, 360), main_background_color);
    EXPECT_EQ(host->pixel(374, 374), main_background_color);   // and its shadow
}

TEST_F(MixerTest, AFileThatCannotBeOpenedIsReportedAndChangesNothing)
{
    write_sample("A.SMP", ramp_file(1000));
    const fs::path gone = write_sample("B.SMP", std::vector<uint8_t>(1000, 0));
    launch();
    load_row(2);
    const std::vector<uint8_t> loaded = sample();
    click(MENU_X, MAIN_EDIT);
    click(MENU_X, EDIT_FX);
    click(MENU_X, FX_CLIPPING);
    // Clipping takes a snapshot first, so there is one that the failing mix must not overwrite.
    do_it(CLIP_DIALOG);
    const std::vector<uint8_t> clipped = sample();
    click(MENU_X, FX_QUIT);

    click(MENU_X, EDIT_MIX);
    fs::remove(gone);   // listed, then taken away before it is chosen
    click(MENU_X, chooser_row_y(3));
    EXPECT_NE(host->output().find("Error opening B.SMP"), std::string::npos) << host->output();
    // The message ends no line; the terminal ends it.
    EXPECT_NE(host->terminal_output().find("Error opening B.SMP\n"), std::string::npos);
    EXPECT_FALSE(host->exited());
    EXPECT_EQ(sample(), clipped);
    // This is still the clipping's snapshot: the failed mix neither took one nor dropped it.
    EXPECT_EQ(reverted, 1);
    EXPECT_EQ(undo_length, 1000);

    // Back in the edit menu, and the snapshot is still the one before the clipping.
    click(MENU_X, EDIT_FX);
    click(MENU_X, FX_UNDO);
    EXPECT_EQ(sample(), loaded);
}
