// Which zeb.cfg a run uses when the desktop names settings directories:
// the start directory's first, then the user's, then the system's defaults
// (read, never written), and where leaving the menu writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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

// A settings text with its colour of the pointer and extension set apart,
// so that a test sees which file was read.
std::string settings(int mouse, const char* ext)
{
    reset_state();
    mouse_color = static_cast<signed char>(mouse);
    std::strcpy(sample_ext, ext);
    return config_text();
}

std::string dos_form(const fs::path& dir) { return "C:\\" + dos_paths::dos_dir(dir) + "\\"; }

class ConfigPlaces : public ::testing::Test {
protected:
    TempTree tree{"zeb_places"};
    const fs::path start = tree.dir("start"), user = tree.path() / "home" / ".config" / "zeb",
                   sys1 = tree.path() / "xdg1" / "zeb", sys2 = tree.path() / "xdg2" / "zeb";
    std::unique_ptr<ScriptHost> host;

    void start_machine()
    {
        reset_state();
        MachineConfig config = test_config(start.string());
        config.user_settings_dir = dos_form(user);
        config.system_settings_dirs = {dos_form(sys1), dos_form(sys2)};
        host = std::make_unique<ScriptHost>(config);
        orig_disk = static_cast<signed char>(dos::get_disk());
        std::strcpy(orig_dir, dos::get_cur_dir(0).c_str());
        // The sample directory is the start directory until a file names another.
        config_disk = orig_disk;
        std::strcpy(config_dir, orig_dir);
    }
};

TEST_F(ConfigPlaces, EachPlaceReadAndWrittenInItsTurn)
{
    struct Case {
        const char* label;
        bool in_start, in_user, in_sys1, in_sys2;
        int read_mouse;        // the file read, by its pointer colour; 15 none
        const char* message;   // console text at start
        const char* written;   // "start" or "user": where leaving the menu writes
    };
    const Case cases[] = {
        {"start directory first", true, true, true, true, 1, "", "start"},
        {"then the user's", false, true, true, true, 2, "", "user"},
        {"then the first system default", false, false, true, true, 3, "", "user"},
        {"a later system default", false, false, false, true, 4, "", "user"},
        {"none at all", false, false, false, false, 15, "error opening ZEB.CFG", "user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(tree.path() / "home");
        for (const fs::path& dir : {start, sys1, sys2}) fs::remove(dir / "zeb.cfg");
        if (c.in_start) write_text(start / "zeb.cfg", settings(1, "RAW"));
        if (c.in_user) write_text(user / "zeb.cfg", settings(2, "SMP"));
        if (c.in_sys1) write_text(sys1 / "zeb.cfg", settings(3, "WAV"));
        if (c.in_sys2) write_text(sys2 / "zeb.cfg", settings(4, "WAV"));
        const std::string sys1_before = c.in_sys1 ? read_text(sys1 / "zeb.cfg") : "";

        start_machine();
        auto_config();
        EXPECT_EQ(host->output(), c.message);
        EXPECT_EQ(mouse_color, c.read_mouse);
        // The files here name "\" as their sample directory; the system's
        // defaults, like no file, leave it at the start directory.
        const bool own_file = c.read_mouse == 1 || c.read_mouse == 2;
        EXPECT_EQ(std::string(config_dir), own_file ? "\\" : dos_paths::dos_dir(start));

        wave_color = 11;
        write_config();
        EXPECT_EQ(host->output(), c.message);
        const fs::path target = std::string(c.written) == "start" ? start / "zeb.cfg" : user / "zeb.cfg";
        EXPECT_EQ(read_text(target), config_text());
        if (std::string(c.written) == "user") {
            EXPECT_FALSE(fs::exists(start / "zeb.cfg"));
        }
        if (c.in_sys1) {
            EXPECT_EQ(read_text(sys1 / "zeb.cfg"), sys1_before);
        }
        host.reset();
    }
}

TEST_F(ConfigPlaces, TheUsersDirectoryIsMadePrivateWhenFirstNeeded)
{
    start_machine();
    auto_config();
    write_config();
    ASSERT_TRUE(fs::exists(user / "zeb.cfg"));
    struct stat st {};
    ASSERT_EQ(::stat(user.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The next run reads what this one wrote.
    const std::string text = read_text(user / "zeb.cfg");
    host.reset();
    start_machine();
    wave_color = 5;
    auto_config();
    EXPECT_EQ(host->output(), "");
    EXPECT_EQ(config_text(), text);
}

TEST_F(ConfigPlaces, AnUnreadableUserFileIsLeftAlone)
{
    write_text(user / "zeb.cfg", settings(2, "SMP"));
    write_text(sys1 / "zeb.cfg", settings(3, "WAV"));
    ASSERT_TRUE(drop_root_reading());
    fs::permissions(user / "zeb.cfg", fs::perms::none);
    start_machine();
    auto_config();
    wave_color = 11;
    write_config();
    fs::permissions(user / "zeb.cfg", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(host->output(), "zeb.cfg cannot be read: settings are not saved");
    EXPECT_EQ(mouse_color, 15);   // neither its values nor the system's defaults
    EXPECT_EQ(read_text(user / "zeb.cfg"), settings(2, "SMP"));
    EXPECT_FALSE(fs::exists(start / "zeb.cfg"));
}

}   // namespace
