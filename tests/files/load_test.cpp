// Loading samples as a user does: "Load file", a row of the chooser, and
// then the sample, its name, length, position and meter as the program
// holds and shows them.
#include <sys/stat.h>

#include "core/state/state.h"
#include "editor_fixture.h"

namespace {
std::vector<uint8_t> slice(const std::vector<uint8_t>& v, std::size_t from, std::size_t count)
{
    return std::vector<uint8_t>(v.begin() + from, v.begin() + from + count);
}

// Values that tell the positions apart: 3, 10, 17 and on.
std::vector<uint8_t> steps(std::size_t n) { return ramp(n, 7, 3); }

// The sample meter's fill: the last column of colour 7 from x 491.
int meter_end(ScriptHost& host)
{
    int end = -1;
    for (int x = 491; x <= 619; ++x)
        if (host.pixel(x, 300) == 7) end = x;
    return end;
}

class Load : public EditorTest {};
}   // namespace

TEST_F(Load, RawPcSamplesTakeAllButTheLastByte)
{
    const fs::path dir = samples;
    ASSERT_TRUE(
        sox("-r 12000 -n -b 8 -e unsigned -c 1 -t raw '" + (dir / "a1001.smp").string() + "' synth 1001s sine 440"));
    ASSERT_TRUE(sox("-r 12000 -n -b 8 -e unsigned -c 1 -t raw '" + (dir / "b1.smp").string() + "' synth 1s sine 440"));
    tree.file("samples/c-big.smp", steps(100000));
    tree.file("samples/d-empty.smp", 0);
    auto a = read_bytes(dir / "a1001.smp");
    ASSERT_EQ(a.size(), 1001u);
    launch(0, "SMP");
    // Rows: ".", "..", a1001, b1, c-big, d-empty, drives.
    load_row(2);
    EXPECT_EQ(name(), "a1001.smp");
    EXPECT_EQ(length, 1000);
    EXPECT_EQ(sample(), slice(a, 0, 1000));
    EXPECT_EQ(wave_pos, 0);
    EXPECT_EQ(meter_end(*host), 491 + 1000 / 510);

    load_row(4);
    EXPECT_EQ(length, 65530);
    EXPECT_EQ(sample(), slice(steps(100000), 0, 65530));
    EXPECT_EQ(meter_end(*host), 619);

    load_row(3);
    EXPECT_EQ(name(), "b1.smp");
    EXPECT_EQ(length, 0);
    // Bytes past the new length keep what the big file left there.
    EXPECT_EQ(smp_wave[5], steps(100000)[5]);

    load_row(5);
    EXPECT_EQ(name(), "d-empty.smp");
    EXPECT_EQ(length, 0);
    EXPECT_EQ(host->output().find("Error"), std::string::npos);
}

TEST_F(Load, EmptySampleIgnoresSaveAndPlay)
{
    tree.file("samples/empty.smp", 0);
    launch(0, "SMP");
    load_row(2);
    ASSERT_EQ(length, 0);
    auto before = host->screen();
    click(MENU_X, SAVE_Y);
    host->type("X");
    host->key(13);
    ASSERT_TRUE(host->wait_idle());
    click(MENU_X, PLAY_Y);
    EXPECT_EQ(host->screen(), before);
    EXPECT_FALSE(fs::exists(samples / "X.SMP"));
    EXPECT_FALSE(host->exited());
}

TEST_F(Load, AmigaSamplesAreTurnedUnsigned)
{
    ASSERT_TRUE(
        sox("-r 12000 -n -b 8 -e signed -c 1 -t raw '" + (samples / "a-sine.smp").string() + "' synth 501s sine 300"));
    tree.file("samples/b-edges.smp", {0x00, 0x7F, 0x80, 0xFF, 0x01, 0x99});
    launch(1, "SMP");
    load_row(2);
    auto file = read_bytes(samples / "a-sine.smp");
    std::vector<uint8_t> expected;
    for (std::size_t i = 0; i < 500; ++i) expected.push_back(static_cast<uint8_t>(file[i] + 128));
    EXPECT_EQ(sample(), expected);
    load_row(3);
    EXPECT_EQ(sample(), (std::vector<uint8_t>{128, 255, 0, 127, 129}));
}

TEST_F(Load, WavFilesLoseTheirHeaderAndTheLastByte)
{
    // sox pads an odd data chunk with one byte: 1001 samples make 1046 bytes.
    ASSERT_TRUE(
        sox("-r 12000 -n -b 8 -e unsigned -c 1 '" + (samples / "a1001.wav").string() + "' synth 1001s sine 440"));
    ASSERT_TRUE(sox("-r 12000 -n -b 8 -e unsigned -c 1 '" + (samples / "b1.wav").string() + "' synth 1s sine 440"));
    auto a = read_bytes(samples / "a1001.wav");
    ASSERT_EQ(a.size(), 1046u);
    tree.file("samples/c1045.wav", slice(a, 0, 1045));
    tree.file("samples/d45.wav", slice(read_bytes(samples / "b1.wav"), 0, 45));
    tree.file("samples/e44.wav", slice(a, 0, 44));
    tree.file("samples/f-headerless.wav", steps(3000));
    tree.file("samples/g.smp", 100);   // not listed with "WAV"
    launch(0, "WAV");
    click(MENU_X, LOAD_Y);
    EXPECT_EQ(screen_text(*host, 10, 295 + 10 * 8, menu_text_color, 4), "[A:]");   // g.smp is not listed
    click(MENU_X, chooser_row_y(2));
    EXPECT_EQ(length, 1001);
    EXPECT_EQ(sample(), slice(a, 44, 1001));
    EXPECT_EQ(std::vector<uint8_t>(wav_header, wav_header + 44), slice(a, 0, 44));
    load_row(3);
    EXPECT_EQ(length, 1);
    load_row(4);
    EXPECT_EQ(length, 1000);
    EXPECT_EQ(sample(), slice(a, 44, 1000));
    for (int row : {5, 6}) {
        load_row(row);
        EXPECT_EQ(length, 0) << row;
    }
    load_row(7);
    EXPECT_EQ(name(), "f-headerless.wav");
    EXPECT_EQ(length, 3000 - 45);
    EXPECT_EQ(sample(), slice(steps(3000), 44, 3000 - 45));
}

TEST_F(Load, WholeSampleViewStaysOn)
{
    tree.file("samples/long.smp", steps(5000));
    launch(0, "SMP");
    click(MENU_X, WHOLE_Y);
    ASSERT_EQ(zoomed, 1);
    load_row(2);
    EXPECT_EQ(zoomed, 1);
    EXPECT_EQ(length, 4999);
}

TEST_F(Load, FileThatCannotBeOpenedKeepsTheSample)
{
    tree.file("samples/a-good.smp", steps(2001));
    tree.file("samples/b-gone.smp", 10);
    tree.file("samples/c-dir.smp", 10);
    tree.file("samples/d-fifo.smp", 10);
    launch(0, "SMP");
    load_row(2);
    ASSERT_EQ(length, 2000);
    click(MENU_X, rig::menu_y(rig::Menu::main, "pan right"));
    uint16_t pos = wave_pos;
    ASSERT_EQ(pos, 320);
    // Each file goes while the chooser shows it, before it is clicked; the
    // one before it has left the list, so each stands on row 3 in turn.
    struct Case {
        int row;
        const char* name;
        void (*replace)(const fs::path&);
    };
    const Case cases[] = {
        {3, "b-gone.smp", [](const fs::path& p) { fs::remove(p); }},
        {3, "c-dir.smp",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         }},
        {3, "d-fifo.smp",
         [](const fs::path& p) {
             fs::remove(p);
             ::mkfifo(p.c_str(), 0644);
         }},
    };
    for (const Case& c : cases) {
        click(MENU_X, LOAD_Y);
        c.replace(samples / c.name);
        click(MENU_X, chooser_row_y(c.row));
        EXPECT_NE(host->output().find(std::string("Error opening ") + c.name), std::string::npos) << c.name;
        EXPECT_FALSE(host->exited());
        EXPECT_EQ(name(), "a-good.smp");
        EXPECT_EQ(length, 2000);
        EXPECT_EQ(wave_pos, pos);
        EXPECT_EQ(sample(), slice(steps(2001), 0, 2000));
    }
    // The main menu is back and works.
    load_row(2);
    EXPECT_EQ(length, 2000);
    EXPECT_EQ(wave_pos, 0);
}

TEST_F(Load, NameThatCannotBeOpenedReachesTheTerminalEscaped)
{
    // Names that would retitle and clear a terminal; they sort before ".".
    const std::string clear = "\x1B[2J.smp", retitle = "\x1B]0;owned\x07.smp";
    tree.file("samples/" + clear, 10);
    tree.file("samples/" + retitle, 10);
    launch(0, "SMP");
    for (const std::string& name : {clear, retitle}) {
        click(MENU_X, LOAD_Y);
        fs::remove(samples / name);
        fs::create_directory(samples / name);   // listed, then no longer a file to open
        click(MENU_X, chooser_row_y(0));
        EXPECT_FALSE(host->exited());
        EXPECT_NE(host->output().find("Error opening " + name + "\n"), std::string::npos) << name;
    }
    EXPECT_EQ(host->terminal_output(), "Error opening \\x1B[2J.smp\nError opening \\x1B]0;owned\\x07.smp\n");
}

TEST_F(Load, DirectoryGoneFromUnderTheChooserFallsBackToTheSampleDirectory)
{
    tree.file("samples/kept.smp", steps(101));
    tree.dir("samples/sub");
    tree.file("samples/sub/inner.smp", steps(51));
    launch(0, "SMP");
    click(MENU_X, LOAD_Y);
    click(MENU_X, chooser_row_y(3));   // "sub"
    click(MENU_X, chooser_row_y(2));   // "inner.smp"
    ASSERT_EQ(name(), "inner.smp");
    fs::remove_all(samples / "sub");
    // The current directory cannot be listed: the chooser ends at once...
    click(MENU_X, LOAD_Y);
    EXPECT_EQ(screen_text(*host, 15, 295, menu_text_color, 9), "Load file");
    EXPECT_EQ(name(), "inner.smp");
    EXPECT_EQ(length, 50);
    // ...and the next one lists the sample directory again.
    click(MENU_X, LOAD_Y);
    EXPECT_EQ(screen_text(*host, 10, chooser_row_y(2) - 3, menu_text_color, 8), "kept.smp");
    click(MENU_X, chooser_row_y(2));
    EXPECT_EQ(name(), "kept.smp");
    EXPECT_EQ(length, 100);
}
