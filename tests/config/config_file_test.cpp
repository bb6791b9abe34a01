// zeb.cfg on the machine's drives: which directory it is read from and
// written to, what is current afterwards, and failures that must not cost
// the settings in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "config/config_file.h"
#include "config/config_text.h"
#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"
#include "../support/bytes.h"
#include "../support/dos_paths.h"
#include "../support/root_reading.h"
#include "../support/temp_tree.h"

namespace fs = std::filesystem;

namespace {

// The names directly inside dir, with nothing from its subdirectories and links under their own
// names. As a sorted set it can be compared whole, whatever order the directory is listed in, and
// one comparison shows both names added and names lost.
std::set<std::string> entries(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The permission bits of the path itself, as lstat does not follow a link. A path that cannot be
// examined gives 0, the same answer as a file with no permission bits.
unsigned mode_of(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

using dos_paths::dos_dir;

// A machine switched on with a fresh start directory; the functions are
// called here as start-up calls them, with no program running.
class ConfigFile : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: tree has to come before the two
    // paths taken from it, and host, built last, goes before the directory it works on.
    TempTree tree{"zeb_cfg"};
    const fs::path start_dir = tree.path(), sample_dir = tree.dir("samples");
    std::unique_ptr<ScriptHost> host;

    void SetUp() override
    {
        // The state is reset before the host is made, and the original drive and directory are
        // asked for only once the host has its start directory. A test that calls reset_state()
        // again has to set both by hand before auto_config().
        reset_state();
        host = std::make_unique<ScriptHost>(test_config(start_dir.string()));
        orig_disk = static_cast<signed char>(dos::get_disk());
        std::strcpy(orig_dir, dos::get_cur_dir(0).c_str());
    }

    // Sets the variable alone; the current directory stays where it is until write_config() or
    // auto_config() moves there. The path has no leading backslash, the form in which
    // get_cur_dir() returns it.
    void use_sample_dir() { std::strcpy(config_dir, dos_dir(sample_dir).c_str()); }
};

TEST_F(ConfigFile, NoFileKeepsTheInitialValuesAndGoesToTheRootOfC)
{
    auto_config();
    EXPECT_EQ(host->output(), "error opening ZEB.CFG");
    EXPECT_EQ(config_disk, 2);
    EXPECT_STREQ(config_dir, "\\");
    EXPECT_STREQ(sample_ext, "SMP");
    EXPECT_EQ(mouse_color, 15);
    EXPECT_EQ(dos::get_disk(), 2);
    // The root comes back as an empty string although config_dir holds a backslash, so the two
    // cannot be compared directly here.
    EXPECT_EQ(dos::get_cur_dir(0), "");
}

TEST_F(ConfigFile, WrittenInTheStartDirectoryThenTheSampleDirectoryIsCurrent)
{
    use_sample_dir();
    ASSERT_EQ(dos::ch_dir("\\"), 0);   // somewhere else when the menu is left
    write_config();
    EXPECT_EQ(host->output(), "");
    // The root was current when write_config() ran, so a file found here shows that its place
    // comes from orig_dir, not from the current directory or config_dir.
    EXPECT_EQ(read_text(start_dir / "zeb.cfg"), config_text());
    EXPECT_FALSE(fs::exists(sample_dir / "zeb.cfg"));
    EXPECT_EQ(entries(start_dir), (std::set<std::string>{"samples", "zeb.cfg"}));   // no temporary file left
    EXPECT_EQ(dos::get_cur_dir(0), dos_dir(sample_dir));
}

TEST_F(ConfigFile, RoundTripThroughTheDrive)
{
    use_sample_dir();
    mouse_color = -3;
    status_color = -128;
    std::strcpy(sample_ext, "WAV");
    // Mode 1 beside the extension "WAV" is stored and read back as it stands. It is typing "wav"
    // in the panel that turns the mode to 0, not reading the file.
    sample_mode = 1;
    dac_mode = 4;
    write_config();
    std::string bytes = read_text(start_dir / "zeb.cfg");
    EXPECT_NE(bytes.find("\r\n-3\r\n"), std::string::npos);
    // The drive is one raw byte, 2 for C:, and not the digit "2".
    EXPECT_NE(bytes.find("\r\n\x02\r\n"), std::string::npos);

    std::string dir = config_dir;
    // With the state wiped, the values checked below can only have come from the file.
    reset_state();
    orig_disk = 2;
    std::strcpy(orig_dir, dos_dir(start_dir).c_str());
    auto_config();
    EXPECT_EQ(host->output(), "");
    EXPECT_EQ(mouse_color, -3);
    EXPECT_EQ(status_color, -128);
    EXPECT_STREQ(sample_ext, "WAV");
    EXPECT_EQ(sample_mode, 1);
    EXPECT_EQ(dac_mode, 4);
    EXPECT_EQ(config_disk, 2);
    EXPECT_EQ(std::string(config_dir), dir);
    EXPECT_EQ(dos::get_cur_dir(0), dir);
}

TEST_F(ConfigFile, RootDirectoryIsAnEmptyLine)
{
    config_dir[0] = '\0';
    write_config();
    std::string bytes = read_text(start_dir / "zeb.cfg");
    // Drive, directory and extension are the last three lines in that order, so an empty directory
    // shows as two line ends in a row between the byte 2 and "SMP".
    EXPECT_NE(bytes.find("\x02\r\n\r\nSMP\r\n"), std::string::npos);
    std::strcpy(config_dir, "elsewhere");
    auto_config();
    EXPECT_STREQ(config_dir, "");
    EXPECT_EQ(dos::get_cur_dir(0), "");
}

TEST_F(ConfigFile, ReadingWhileTheSampleDirectoryIsCurrentReadsTheStartFile)
{
    use_sample_dir();
    // Three values tell the sources apart: 5 is in the start directory's file, 6 in the decoy and
    // 1 in memory just before reading.
    wave_color = 5;
    write_config();   // start file says 5
    wave_color = 6;
    std::string other = config_text();
    write_text(sample_dir / "zeb.cfg", other);   // a decoy in the current directory says 6
    ASSERT_EQ(dos::get_cur_dir(0), dos_dir(sample_dir));
    wave_color = 1;
    auto_config();
    EXPECT_EQ(wave_color, 5);
}

TEST_F(ConfigFile, SoundBlasterFoundMeansDeviceFive)
{
    struct Case {
        int in_file;
        int port;
        int expected;
    };
    // A port found turns device 2 into 5; without one, the device in the file stands, even 5. The
    // port is 0 while the file is written and set just before it is read, so the change can only
    // happen in auto_config().
    const Case cases[] = {{2, 0x220, 5}, {5, 0, 5}, {3, 0, 3}};
    for (const Case& c : cases) {
        dac_mode = c.in_file;
        sb_port = 0;
        write_config();
        dac_mode = 0;
        sb_port = c.port;
        auto_config();
        EXPECT_EQ(dac_mode, c.expected) << c.in_file << " " << c.port;
    }
}

TEST_F(ConfigFile, FailedWriteKeepsSettingsAndTheOldFile)
{
    write_text(start_dir / "zeb.cfg", "old file");
    // The new file cannot be created: the start directory takes no new names.
    ASSERT_TRUE(drop_root_reading());
    // This replaces the whole mode with 0500: names inside can still be looked up and the old file
    // read, but no name can be added. Root would ignore these bits, hence the rights given up
    // first.
    fs::permissions(start_dir, fs::perms::owner_read | fs::perms::owner_exec);
    use_sample_dir();
    menu_text_color = -7;
    write_config();
    EXPECT_EQ(host->output(), "zeb.cfg failed");
    EXPECT_EQ(read_text(start_dir / "zeb.cfg"), "old file");
    EXPECT_EQ(menu_text_color, -7);
    EXPECT_EQ(dos::get_cur_dir(0), dos_dir(sample_dir));
}

TEST_F(ConfigFile, WritingReplacesZebCfgAloneAndKeepsItsMode)
{
    // The mask can only be read by setting one, so it is put back at once. With a mask of 022, a
    // new file is expected to have mode 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const unsigned fresh = 0666 & ~mask;
    // Both lie outside the start directory, so the listing of that directory shows only the
    // planted link and not what it points to.
    const fs::path victim = sample_dir / "victim.smp", nowhere = sample_dir / "made.smp";
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::function<void()> check;   // what was planted is as it was
        unsigned mode;                 // zeb.cfg's afterwards
    };
    const Case cases[] = {
        {"a file of the user's named zeb.tmp", [&] { write_text(start_dir / "zeb.tmp", "mine"); },
         [&] { EXPECT_EQ(read_text(start_dir / "zeb.tmp"), "mine"); }, fresh},
        {"a link named zeb.tmp to another file",
         [&] {
             write_text(victim, "victim bytes");
             fs::create_symlink(victim, start_dir / "zeb.tmp");
         },
         [&] {
             EXPECT_EQ(read_text(victim), "victim bytes");
             EXPECT_EQ(fs::read_symlink(start_dir / "zeb.tmp"), victim);
         },
         fresh},
        {"a link named zeb.tmp to nothing yet", [&] { fs::create_symlink(nowhere, start_dir / "zeb.tmp"); },
         [&] { EXPECT_FALSE(fs::exists(nowhere)); }, fresh},
        {"zeb.cfg of mode 0600",
         [&] {
             write_text(start_dir / "zeb.cfg", "old");
             ::chmod((start_dir / "zeb.cfg").c_str(), 0600);
         },
         [] {}, 0600},
        {"zeb.cfg of mode 0640",
         [&] {
             write_text(start_dir / "zeb.cfg", "old");
             ::chmod((start_dir / "zeb.cfg").c_str(), 0640);
         },
         [] {}, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a link takes away the link and leaves its target, and removing a name that is
        // not there is no error, so each case starts clean.
        fs::remove(start_dir / "zeb.cfg");
        fs::remove(start_dir / "zeb.tmp");
        c.plant();
        std::set<std::string> expected = entries(start_dir);
        expected.insert("zeb.cfg");
        write_config();
        EXPECT_EQ(host->output(), "");
        EXPECT_EQ(read_text(start_dir / "zeb.cfg"), config_text());
        // symlink_status looks at the name itself, so a zeb.cfg that had become a link to a
        // regular file would fail here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(start_dir / "zeb.cfg")));
        EXPECT_EQ(mode_of(start_dir / "zeb.cfg"), c.mode);
        EXPECT_EQ(entries(start_dir), expected);   // nothing else made, nothing gone
        c.check();
    }
}

TEST_F(ConfigFile, FailedRenameLeavesNoTemporaryFile)
{
    // A file cannot be renamed over a directory, so the write gets as far as its temporary file
    // and fails at the last step.
    fs::create_directory(start_dir / "zeb.cfg");
    write_text(start_dir / "zeb.cfg" / "inside", "x");
    write_config();
    EXPECT_EQ(host->output(), "zeb.cfg failed");
    EXPECT_EQ(entries(start_dir), (std::set<std::string>{"samples", "zeb.cfg"}));
    EXPECT_TRUE(fs::is_directory(start_dir / "zeb.cfg"));
}

TEST_F(ConfigFile, StartDirectoryGoneNeitherReadsNorWritesElsewhere)
{
    use_sample_dir();
    write_config();
    // The start directory is removed while the program runs; the root of C:
    // must not receive or supply a settings file instead.
    ASSERT_EQ(dos::ch_dir("\\"), 0);
    // The loss is staged by naming a subdirectory that was not made. The real start directory
    // still holds the file written above, which must not be read in its place.
    std::strcpy(orig_dir, (dos_dir(start_dir) + "\\gone").c_str());
    wave_color = 11;
    write_config();
    EXPECT_EQ(host->output(), "zeb.cfg failed");
    EXPECT_FALSE(fs::exists(start_dir / "gone"));
    auto_config();
    // output() keeps growing over the test, so the second message follows the first with nothing
    // between them.
    EXPECT_EQ(host->output(), "zeb.cfg failederror opening ZEB.CFG");
    EXPECT_EQ(wave_color, 11);
    EXPECT_EQ(dos::get_cur_dir(0), dos_dir(sample_dir));
}

TEST_F(ConfigFile, MissingSampleDirectoryLeavesTheCurrentOneNotTheRoot)
{
    ASSERT_EQ(dos::ch_dir("\\" + dos_dir(sample_dir)), 0);
    std::strcpy(config_dir, "no\\such\\dir");
    write_config();
    EXPECT_EQ(dos::get_cur_dir(0), dos_dir(sample_dir));
    EXPECT_STREQ(config_dir, "no\\such\\dir");
    write_config();   // the file now names it too
    auto_config();
    EXPECT_STREQ(config_dir, "no\\such\\dir");
    EXPECT_EQ(dos::get_cur_dir(0), dos_dir(sample_dir));
}

TEST_F(ConfigFile, DamagedFilesAreRead)
{
    // What reaches memory: the device, the sample mode, the first colour, the extension.
    struct Case {
        std::string bytes;
        int dac, mode, mouse;
        const char* ext;
    };
    const std::string lines17 = "1\r\n1\r\n-2\r\n" + std::string(14, '\n');
    // A device of 9 is refused while the mode on the next line is still taken, an unended "3"
    // counts as a line, and "wavfile" is cut to its first three characters. The string with a zero
    // byte inside needs its length given, or it would end there.
    const Case cases[] = {
        {"", 0, 0, 15, "SMP"},
        {"\r\n", 0, 0, 15, "SMP"},
        {"3", 3, 0, 15, "SMP"},
        {std::string(200000, 'x'), 0, 0, 15, "SMP"},
        {std::string(5000, '\n'), 0, 0, 15, ""},   // line 19 is an empty extension
        {"9\r\n1\r\n" + std::string(70000, '-') + "\r\n", 0, 1, 15, "SMP"},
        {std::string("\x1a\x02\x00\xff", 4), 0, 0, 15, "SMP"},
        {lines17 + "\x02\r\n" + std::string(9000, 'd') + "\r\nwavfile\r\n", 1, 1, -2, "wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 12));
        write_text(start_dir / "zeb.cfg", c.bytes);
        // Each case starts from the initial values, so 15 and "SMP" in the table mean that the
        // file supplied nothing usable for them.
        reset_state();
        orig_disk = 2;
        std::strcpy(orig_dir, dos_dir(start_dir).c_str());
        auto_config();
        EXPECT_EQ(dac_mode, c.dac);
        EXPECT_EQ(sample_mode, c.mode);
        EXPECT_EQ(mouse_color, c.mouse);
        EXPECT_STREQ(sample_ext, c.ext);
        EXPECT_EQ(dos::get_disk(), 2);
    }
}

}   // namespace
