// The editor started as `zeb FILE` or `zeb DIR`: the command line read as
// the editor's main() reads it, the program given what it made of it, then
// driven as a user drives it. A FILE is in the scope after the title screen
// exactly as "Load file" puts it there; a DIR is the sample directory of the
// run; neither reaches zeb.cfg unless the configuration menu is left.
// Without a zeb.cfg, the sample directory is the start directory.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "../support/editor_rig.h"
#include "../support/screen_pixels.h"
#include "core/state/state.h"
#include "machine/host/launch/command_line.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace fs = std::filesystem;
using dos_paths::dos_dir;
using rig::Menu;
using rig::MENU_X;

namespace {

Bytes file_bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A third of a second of a 440 Hz tone at half scale, in a sound file of
// libsndfile's `format`; false where this libsndfile cannot write it.
bool write_tone(const fs::path& path, int format, int rate, int channels)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    if (!sf_format_check(&info)) return false;
    SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
    if (sf == nullptr) return false;
    std::vector<float> frames(static_cast<std::size_t>(rate / 3 * channels));
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * double(i / channels) / rate));
    sf_writef_float(sf, frames.data(), static_cast<sf_count_t>(frames.size() / channels));
    sf_close(sf);
    return true;
}

// The scope with its frame, and the position bar below it.
constexpr Area SCOPE{0, 0, 639, 282};
// The status texts: name, size, position.
constexpr Area STATUS{220, 290, 419, 319};

struct CommandLineTest : rig::Editor {
    CommandLineTest() : rig::Editor("zeb-command-line") {}
    // `zeb ARGS` in the start directory, with `settings` as zeb.cfg (none: no file),
    // up to the main menu.
    void run(const std::vector<std::string>& args, std::optional<rig::Settings> settings = {})
    {
        if (settings) rig::write_config(start_dir, *settings);
        const CommandLine line = read_command_line(args, start_dir.string());
        ASSERT_EQ(line.action, CommandLine::Action::run) << line.problem;
        MachineConfig config = test_config(start_dir.string());
        config.arguments = line.arguments;
        ASSERT_NO_FATAL_FAILURE(rig::start_editor(host, config));
        EXPECT_EQ(std::string(smp_name), "") << "nothing is loaded before the title screen's click";
        rig::past_title(*host);
        ASSERT_NO_FATAL_FAILURE(away());
    }
    // "Load file", with the chooser left open: the directory it lists.
    std::string chooser_directory()
    {
        click(MENU_X, rig::menu_y(Menu::main, "Load file"));
        std::string cwd;
        host->hold([&] { cwd = dos::get_cwd(); });
        return cwd;
    }
    void leave_configuration()
    {
        click(MENU_X, rig::menu_y(Menu::main, "Configure..."));
        click(MENU_X, rig::menu_y(Menu::configure, "Quit"));
    }
    void quit()
    {
        click(MENU_X, rig::menu_y(Menu::main, "Quit"));
        host->click(rig::YES_X, rig::ANSWER_Y);
        ASSERT_TRUE(host->wait_exit());
    }
    std::string title() { return host->machine().title(); }
    // The sample directory line of zeb.cfg in the start directory.
    std::string config_dir_line()
    {
        std::ifstream in(start_dir / "zeb.cfg", std::ios::binary);
        std::string line;
        for (int i = 0; i < 18 && std::getline(in, line); ++i) {
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    static std::string drive_c(const fs::path& dir) { return "C:\\" + dos_dir(dir); }

    const fs::path start_dir = start, other = tree.dir("other");
};

}   // namespace

TEST_F(CommandLineTest, EachKindOfFileIsInTheScopeAsLoadFileShowsIt)
{
    struct Case {
        const char* name;
        int mode;          // sample mode: 0 PC, 1 AMIGA
        const char* ext;   // the configured extension
        int format;        // libsndfile's, 0 for the raw bytes below
        int rate, channels;
    };
    const Case cases[] = {
        {"pc.smp", 0, "SMP", 0, 0, 0},
        {"amiga.smp", 1, "SMP", 0, 0, 0},
        {"headed.wav", 0, "WAV", 0, 0, 0},   // raw behind a 44-byte header
        {"zeb.wav", 0, "*", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 12000, 1},
        {"cd.wav", 0, "*", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2},
        {"big.rf64", 0, "*", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 22050, 1},
        {"tone.aiff", 0, "*", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 1},
        {"tone.aifc", 0, "*", SF_FORMAT_AIFF | SF_FORMAT_ULAW, 22050, 2},
        {"tone.flac", 1, "*", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2},
        {"tone.ogg", 0, "*", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1},
        {"tone.mp3", 0, "*", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(samples);
        fs::create_directories(samples);
        const fs::path file = samples / c.name;
        if (c.format == 0) {
            Bytes raw(3001);
            for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 7 + i / 50);
            TempTree::write(file, raw);
        } else if (!write_tone(file, c.format, c.rate, c.channels)) {
            std::printf("this libsndfile writes no %s: left out\n", c.name);
            continue;
        }
        if (std::string(c.name) == "tone.mp3") {
            // MP3 counts as one behind its ID3 tag: version 2.3, one title frame.
            Bytes tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0,   15,  'T', 'I', 'T',
                            '2', 0,   0,   0, 5, 0, 0, 0, 't', 'o', 'n', 'e'};
            const Bytes mp3 = file_bytes(file);
            tagged.insert(tagged.end(), mp3.begin(), mp3.end());
            TempTree::write(file, tagged);
        }
        rig::Settings settings;
        settings.mode = c.mode;
        settings.extension = c.ext;
        settings.dir = dos_dir(other);
        ASSERT_NO_FATAL_FAILURE(run({file.string()}, settings));

        EXPECT_EQ(std::string(smp_name), c.name);
        EXPECT_EQ(title(), std::string("ZEB - ") + c.name);
        EXPECT_EQ(host->output().find("Error"), std::string::npos) << host->output();
        const Bytes from_command_line = sample();
        ASSERT_GT(from_command_line.size(), 1000u);
        EXPECT_NE(from_command_line, Bytes(from_command_line.size(), 128));
        const std::vector<uint8_t> screen = host->screen();
        EXPECT_NE(count_color(screen, {0, 1, 639, 256}, 2), 640) << "the scope shows more than a flat line";

        // The file's directory is current: "Load file" lists it, and
        // loading it from there gives the same sample and the same picture.
        ASSERT_NO_FATAL_FAILURE(load_row(2));
        ASSERT_EQ(std::string(smp_name), c.name);
        EXPECT_EQ(sample(), from_command_line);
        const std::vector<uint8_t> again = host->screen();
        EXPECT_EQ(cut(screen, SCOPE), cut(again, SCOPE)) << differences(screen, again);
        EXPECT_EQ(cut(screen, STATUS), cut(again, STATUS)) << differences(screen, again);
    }
}

TEST_F(CommandLineTest, AFileThatCannotBeLoadedLeavesTheUsualStart)
{
    // As "Load file" says it: a file that cannot be read by its name, one
    // that cannot be decoded with the reason.
    struct Case {
        const char* name;
        Bytes bytes;   // empty: no such file
        const char* message;
        bool reason;   // a reason follows the message on its line
    };
    const Case cases[] = {
        {"missing.smp", {}, "Error opening missing.smp\n", false},
        {"damaged.wav",
         {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 2},
         "Error opening damaged.wav: ",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty()) TempTree::write(samples / c.name, c.bytes);
        // The extension WAV: under a raw one a file that cannot be decoded loads raw.
        ASSERT_NO_FATAL_FAILURE(run({(samples / c.name).string()}, rig::Settings{.extension = "WAV"}));
        const std::string said = host->output();
        const std::size_t at = said.find(c.message);
        ASSERT_NE(at, std::string::npos) << said;
        if (c.reason) {
            EXPECT_GT(said.find('\n', at), at + std::strlen(c.message)) << said;
        }
        // The silent 640-sample start-up wave without a name.
        EXPECT_EQ(sample(), Bytes(640, 128));
        EXPECT_EQ(std::string(smp_name), "");
        EXPECT_EQ(title(), "ZEB");
        const std::vector<uint8_t> s = host->screen();
        expect_filled(s, {0, 128, 639, 128}, 2);
        expect_text_on(s, 260, 300, "640  0.05 seconds", 3, 8);
        expect_filled(s, {260, 290, 419, 299}, 8);
    }
}

TEST_F(CommandLineTest, ADirectoryIsTheSampleDirectoryOfTheRun)
{
    tree.file("samples/only.smp", 1001, 40);
    fs::create_directory_symlink(samples, start_dir / "linked");
    const std::string wanted = dos_dir(samples);
    // However the directory is written, the physical one is meant.
    for (const std::string& arg : {samples.string(), std::string("../samples"), std::string("../samples/"),
                                   std::string("./../other/../samples"), std::string("linked")}) {
        SCOPED_TRACE(arg);
        rig::Settings settings;
        settings.dir = dos_dir(other);
        ASSERT_NO_FATAL_FAILURE(run({arg}, settings));
        EXPECT_EQ(std::string(config_dir), wanted);
        EXPECT_EQ(chooser_directory(), drive_c(samples));
    }
    // The chooser lists it: its file is the first after "." and "..".
    host->click(MENU_X, rig::chooser_row_y(2));
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(std::string(smp_name), "only.smp");
    EXPECT_EQ(sample(), Bytes(1000, 40));
}

TEST_F(CommandLineTest, ZebCfgKeepsItsDirectoryUntilTheConfigurationMenuIsLeft)
{
    tree.file("samples/song.smp", 501, 90);
    struct Case {
        std::string arg;
        std::string written;   // zeb.cfg's directory once the configuration menu is left
    };
    const Case cases[] = {
        {samples.string(), dos_dir(samples)},
        {(samples / "song.smp").string(), dos_dir(other)},   // only the current directory moved
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        rig::Settings settings;
        settings.dir = dos_dir(other);
        const std::string before = rig::config_text(settings);
        ASSERT_NO_FATAL_FAILURE(run({c.arg}, settings));
        ASSERT_NO_FATAL_FAILURE(quit());
        EXPECT_EQ(file_bytes(start_dir / "zeb.cfg"), Bytes(before.begin(), before.end()));

        ASSERT_NO_FATAL_FAILURE(run({c.arg}, settings));
        ASSERT_NO_FATAL_FAILURE(leave_configuration());
        EXPECT_EQ(config_dir_line(), c.written);
        // Leaving it goes to the sample directory, as it always does.
        EXPECT_EQ(chooser_directory(), drive_c(c.written == dos_dir(samples) ? samples : other));
    }
}

TEST_F(CommandLineTest, WithoutZebCfgTheStartDirectoryIsTheSampleDirectory)
{
    tree.file("start/here.smp", 301, 60);
    ASSERT_NO_FATAL_FAILURE(run({}));
    EXPECT_NE(host->output().find("error opening ZEB.CFG"), std::string::npos);
    EXPECT_EQ(std::string(config_dir), dos_dir(start_dir));
    EXPECT_EQ(chooser_directory(), drive_c(start_dir));
    host->click(MENU_X, rig::chooser_row_y(2));
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(std::string(smp_name), "here.smp");

    // Kept once the configuration menu is left, as any sample directory is.
    ASSERT_NO_FATAL_FAILURE(rig::away(*host));
    ASSERT_NO_FATAL_FAILURE(leave_configuration());
    EXPECT_EQ(config_dir_line(), dos_dir(start_dir));

    // A zeb.cfg's own directory stands, the root too.
    for (const std::string& dir : {dos_dir(other), std::string()}) {
        SCOPED_TRACE(dir);
        rig::Settings settings;
        settings.dir = dir;
        ASSERT_NO_FATAL_FAILURE(run({}, settings));
        EXPECT_EQ(chooser_directory(), "C:\\" + dir);
    }
}

TEST_F(CommandLineTest, TheTitleNamesTheSampleOnceItIsLoadedOrSaved)
{
    tree.file("start/here.smp", 301, 60);
    ASSERT_NO_FATAL_FAILURE(run({}));
    EXPECT_EQ(title(), "ZEB");
    ASSERT_NO_FATAL_FAILURE(load_row(2));
    EXPECT_EQ(title(), "ZEB - here.smp");
    click(MENU_X, rig::menu_y(Menu::main, "Save file"));
    host->type("copy");
    host->key(KEY_ENTER);
    ASSERT_TRUE(host->wait_idle());
    ASSERT_TRUE(fs::exists(start_dir / "copy.SMP"));
    EXPECT_EQ(title(), "ZEB - copy.SMP");
}

TEST(CommandLine, PathsAreReadAsTheShellMeantThem)
{
    TempTree tree{"zeb-command-line"};
    const fs::path start = tree.dir("start"), samples = tree.dir("samples");
    tree.file("samples/a b.wav", 10);
    using A = CommandLine::Action;
    struct Case {
        std::vector<std::string> args;
        A action;
        std::string result;   // the program's argument, or the problem
    };
    const std::string c_samples = "C:\\" + dos_dir(samples);
    const Case cases[] = {
        {{}, A::run, ""},
        {{"../samples/a b.wav"}, A::run, c_samples + "\\a b.wav"},
        {{"../samples/not there.wav"}, A::run, c_samples + "\\not there.wav"},   // loading says so
        {{"../samples"}, A::run, c_samples + "\\"},
        {{"/"}, A::run, "C:\\"},
        {{"--", "-x.smp"}, A::run, "C:\\" + dos_dir(start) + "\\-x.smp"},
        {{"-"}, A::run, "C:\\" + dos_dir(start) + "\\-"},
        {{"nodir/"}, A::no_directory, "nodir/"},
        {{"nodir/x.wav"}, A::no_directory, "nodir"},
        {{"../samples/a b.wav/"}, A::no_directory, "../samples/a b.wav/"},
        {{(tree.path() / "gone/deeper/x.smp").string()}, A::no_directory, (tree.path() / "gone/deeper").string()},
        {{"--help"}, A::help, ""},
        {{"-h", "--bogus"}, A::help, ""},
        {{"--version"}, A::version, ""},
        {{"-V"}, A::version, ""},
        {{"--bogus"}, A::usage_error, "unknown option: --bogus"},
        {{"-x", "--help"}, A::usage_error, "unknown option: -x"},
        {{"a.smp", "b.smp"}, A::usage_error, "more than one FILE or DIR"},
        {{""}, A::usage_error, "an empty FILE or DIR"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += "'" + a + "' ";
        SCOPED_TRACE(shown);
        const CommandLine line = read_command_line(c.args, start.string());
        EXPECT_EQ(line.action, c.action);
        if (c.action == A::run) {
            EXPECT_EQ(line.arguments, c.result.empty() ? std::vector<std::string>{} : std::vector{c.result});
        } else {
            EXPECT_EQ(line.problem, c.result);
            EXPECT_TRUE(line.arguments.empty());
        }
    }
}
