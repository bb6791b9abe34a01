// Directories of odd names, built by the test in a temporary directory:
// long names, spaces, bytes beyond ASCII, upper and lower case, dots in
// every place, names a DOS path cannot name, and a file and a directory
// that cannot be read. They are listed as the file chooser lists them, the
// names shown are followed back, and the chooser itself is driven over them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../support/editor_rig.h"
#include "core/state/state.h"
#include "files/chooser_listing.h"
#include "files/critical_error.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"
#include "../support/root_reading.h"

namespace fs = std::filesystem;

namespace {

// The accented letter takes two bytes and the note three, so the name is 13 bytes long. The
// loading test works from that byte count.
const std::string CAFE = "caf\xc3\xa9 \xe2\x99\xab.smp";   // "café ♫.smp"
// The escape \xad ends before the r because r is no hex digit; a letter from a to f in its place
// would be read as part of the escape.
const std::string DIR_I = "d\xc3\xadr";                    // "dír"
const std::string LONG_NAME = "Long name with spaces, more than twelve characters.smp";

const std::vector<std::string> FILES = {
    LONG_NAME,
    "  two leading spaces.SMP",
    "trailing space .smp",
    CAFE,
    "UPPER.SMP",
    "lower.smp",
    "MiXeD.SmP",
    "two.dots.smp",
    "a..smp",
    "dots...smp",
    "no_ext",
    "x.smpx",
    "name.",
    ".hidden.smp",
    "back\\slash.smp",
    "C:drive.smp",
    "a:drive.smp",
    "locked.smp",
};
const std::vector<std::string> DIRS = {
    "Dir With Spaces", DIR_I, "UPPERDIR", "lowerdir", "dir.ext", "dir.", "...", "locked dir", "back\\slash", "B:drive",
};
// Both names begin with "locked", the prefix by which the lead-back test picks out the entries
// that must fail to open.
const char* const LOCKED[] = {"locked.smp", "locked dir"};

using dos_paths::dos_dir;

class OddNames : public rig::Editor {
protected:
    OddNames() : rig::Editor("zeb-odd") {}

    void SetUp() override
    {
        ASSERT_TRUE(drop_root_reading());
        for (const auto& name : FILES) std::ofstream(names / name, std::ios::binary) << name;
        for (const auto& name : DIRS) fs::create_directory(names / name);
        for (const char* name : LOCKED) ::chmod((names / name).c_str(), 0);
        reset_state();
    }

    // A machine whose current directory is the tree; nothing runs on it.
    void machine_in_tree()
    {
        host = std::make_unique<ScriptHost>(test_config(names.string()));
        dos::harderr(error_handler);
    }

    // Runs the listing in the current directory and gives each entry as "name/kind". A slash
    // cannot occur in a host file name, so the two parts cannot be confused.
    std::vector<std::string> listing(int mode, const std::string& extension)
    {
        FileEntry list[LIST_MAX];
        // Selecting the drive that is already current changes nothing; the call is made for its
        // result, the number of drives.
        int drives = dos::set_disk(dos::get_disk());
        int count = list_directory(list, mode, extension.c_str(), drives);
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back(list[i].name + "/" + std::to_string(list[i].kind));
        return out;
    }

    // The editor past its title screen, its sample directory `dir`.
    void launch_editor(const fs::path& dir) { launch(rig::Settings{.dir = dos_dir(dir)}); }
    static constexpr int LOAD_X = rig::MENU_X;
    const int LOAD_Y = rig::menu_y(rig::Menu::main, "Load file");

    const fs::path root = tree.path(), names = tree.dir("tree");
};

}   // namespace

// The order ignores case and compares bytes as unsigned. "locked dir" precedes "locked.smp"
// because a space (0x20) sorts below a dot (0x2E), and "dír" follows "dots...smp" because 0xC3 is
// above 'o'. Drives come last.
TEST_F(OddNames, ListedByTheRulesInTheirOrder)
{
    machine_in_tree();
    // Kind 16 is a directory, 32 a file, 33 a file that cannot be read, and a drive has the code
    // of its letter, so A is 65. The extension filters files only; directories and drives are
    // listed regardless.
    const std::vector<std::string> smp = {
        "  two leading spaces.SMP/32",
        "./16",
        "../16",
        "a..smp/32",
        CAFE + "/32",
        "Dir With Spaces/16",
        "dir./16",
        "dots...smp/32",
        DIR_I + "/16",
        "locked dir/16",
        "locked.smp/33",
        LONG_NAME + "/32",
        "lower.smp/32",
        "lowerdir/16",
        "MiXeD.SmP/32",
        "trailing space .smp/32",
        "two.dots.smp/32",
        "UPPER.SMP/32",
        "UPPERDIR/16",
        "[A:]/65",
        "[B:]/66",
        "[C:]/67",
    };
    // The list above plus "name.", "no_ext" and "x.smpx". The names with a backslash, a colon or a
    // leading dot stay out even here.
    const std::vector<std::string> every = {
        "  two leading spaces.SMP/32",
        "./16",
        "../16",
        "a..smp/32",
        CAFE + "/32",
        "Dir With Spaces/16",
        "dir./16",
        "dots...smp/32",
        DIR_I + "/16",
        "locked dir/16",
        "locked.smp/33",
        LONG_NAME + "/32",
        "lower.smp/32",
        "lowerdir/16",
        "MiXeD.SmP/32",
        "name./32",
        "no_ext/32",
        "trailing space .smp/32",
        "two.dots.smp/32",
        "UPPER.SMP/32",
        "UPPERDIR/16",
        "x.smpx/32",
        "[A:]/65",
        "[B:]/66",
        "[C:]/67",
    };
    // Mode 0 drops the files and keeps directories and drives, whatever the extension.
    const std::vector<std::string> dirs = {
        "./16",          "../16",       "Dir With Spaces/16", "dir./16", DIR_I + "/16",
        "locked dir/16", "lowerdir/16", "UPPERDIR/16",        "[A:]/65", "[B:]/66",
        "[C:]/67",
    };
    struct Case {
        int mode;
        // Case does not matter and ? stands for one character. A star after other characters, as
        // in "a*", is expected to list as much as "*" alone.
        const char* extension;
        const std::vector<std::string>& expected;
    } cases[] = {
        {1, "SMP", smp}, {1, "smp", smp}, {1, "S?P", smp}, {1, "*", every}, {1, "a*", every}, {0, "SMP", dirs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listing(c.mode, c.extension), c.expected) << "mode " << c.mode << ", extension " << c.extension;
}

TEST_F(OddNames, NamesShownLeadBackToTheirFilesAndDirectories)
{
    machine_in_tree();
    const std::string here = dos::get_cur_dir(0);
    FileEntry list[LIST_MAX];
    int count = list_directory(list, 1, "*", 3);
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        const FileEntry& e = list[i];
        // Drives and the two dot entries lead out of this directory or nowhere new, so the path
        // check below would not hold for them.
        if (e.kind >= KIND_DRIVE || e.name == "." || e.name == "..") continue;
        const bool locked = e.name.rfind("locked", 0) == 0;
        SCOPED_TRACE(e.name);
        if (e.kind == KIND_DIR) {
            if (locked) {
                // A refused change must also leave the current directory alone, which the check
                // after this branch confirms.
                EXPECT_EQ(dos::ch_dir(e.name), -1);
                dos::FindData inside;
                EXPECT_EQ(dos::find_first(e.name + "\\*.*", inside, dos::FA_DIREC), -1);
            } else {
                // Fatal on failure, because the ".." below would otherwise climb out of the tree
                // and every later name would be looked up in the wrong place.
                ASSERT_EQ(dos::ch_dir(e.name), 0);
                EXPECT_EQ(dos::get_cur_dir(0), here + "\\" + e.name);
                EXPECT_EQ(dos::ch_dir(".."), 0);
            }
            EXPECT_EQ(dos::get_cur_dir(0), here);
            continue;
        }
        int handle = dos::open(e.name, dos::O_READ);
        if (locked) {
            EXPECT_LT(handle, 0);
            continue;
        }
        ASSERT_GE(handle, 0);
        char bytes[256];
        long got = dos::read(handle, bytes, sizeof bytes);
        dos::close(handle);
        // A failed read gives a negative count, which becomes an empty string here instead of a
        // huge length, and so fails the comparison.
        EXPECT_EQ(std::string(bytes, got > 0 ? got : 0), e.name);
    }
}

TEST_F(OddNames, ChooserLoadsAFileOfBytesBeyondAscii)
{
    launch_editor(names);
    click(LOAD_X, LOAD_Y);
    click(LOAD_X, rig::chooser_row_y(4));   // the fifth entry of the SMP list
    EXPECT_EQ(std::string(smp_name), CAFE);
    ASSERT_EQ(length, CAFE.size() - 1);
    EXPECT_EQ(std::string(smp_wave, smp_wave + length), CAFE.substr(0, CAFE.size() - 1));
}

TEST_F(OddNames, ChooserStaysPutOnADirectoryThatCannotBeRead)
{
    launch_editor(names);
    const std::string here = dos_dir(names);
    click(LOAD_X, LOAD_Y);
    click(LOAD_X, rig::chooser_row_y(9));   // "locked dir": the same list is shown again
    EXPECT_EQ(dos::get_cur_dir(0), here);
    click(LOAD_X, rig::chooser_row_y(5));   // "Dir With Spaces" still enters
    EXPECT_EQ(dos::get_cur_dir(0), here + "\\Dir With Spaces");
    click(rig::CHOOSER_QUIT_X, rig::CHOOSER_QUIT_Y);   // "Quit"
    EXPECT_EQ(smp_name[0], '\0');
    EXPECT_EQ(length, 640);
    EXPECT_EQ(dos::get_cur_dir(0), here + "\\Dir With Spaces");
}

TEST_F(OddNames, ChooserGivesUpOnACurrentDirectoryThatCannotBeRead)
{
    const fs::path dir = names / "Dir With Spaces";
    launch_editor(dir);
    ASSERT_EQ(dos::get_cur_dir(0), dos_dir(dir));
    ::chmod(dir.c_str(), 0);
    click(LOAD_X, LOAD_Y);
    // Neither the directory nor the sample directory (the same) lists: the
    // directory stays current (a save fails there instead of going to the
    // root), nothing is loaded, and the main menu answers again.
    EXPECT_EQ(dos::get_disk(), 2);
    EXPECT_EQ(dos::get_cur_dir(0), dos_dir(dir));
    EXPECT_EQ(smp_name[0], '\0');
    EXPECT_EQ(length, 640);
    ::chmod(dir.c_str(), 0700);
    click(LOAD_X, LOAD_Y);
    click(rig::CHOOSER_QUIT_X, rig::CHOOSER_QUIT_Y);
    EXPECT_TRUE(host->wait_idle());
    EXPECT_FALSE(host->exited());
}

TEST_F(OddNames, MixerTakesAFileWithALongName)
{
    // Host names run to 255 bytes; the chooser hands the whole name over.
    const fs::path long_dir = root / "long";
    fs::create_directory(long_dir);
    std::ofstream(long_dir / "A.SMP", std::ios::binary) << std::string(101, '\xc8');   // 100 samples of 200
    const std::string long_name = "B" + std::string(200, 'n') + " with spaces.smp";
    std::ofstream(long_dir / long_name, std::ios::binary) << std::string(100, '\x80');
    launch_editor(long_dir);
    load_row(2);
    ASSERT_EQ(length, 100);
    click(LOAD_X, rig::menu_y(rig::Menu::main, "Edit..."));
    click(LOAD_X, rig::menu_y(rig::Menu::edit, "Mix.."));
    click(LOAD_X, rig::chooser_row_y(3));                                            // the long name
    click(LOAD_X, rig::menu_y(rig::Menu::edit, "Quit"));                             // to the main menu
    EXPECT_EQ(std::string(smp_wave, smp_wave + length), std::string(100, '\xa4'));   // (200 + 128) / 2
    EXPECT_EQ(std::string(smp_name), "A.SMP");
    EXPECT_FALSE(host->exited());
}
