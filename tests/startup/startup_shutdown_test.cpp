// The whole program: start-up through the title screen, the main loop, and
// Quit through its own shut-down path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/editor_rig.h"
#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace fs = std::filesystem;
using dos_paths::dos_dir;
using rig::ANSWER_Y;
using rig::Menu;
using rig::MENU_X;

namespace {

struct ProgramTest : ::testing::Test {
    // Without a zeb.cfg: the program's initial settings.
    void start_past_title()
    {
        ASSERT_NO_FATAL_FAILURE(rig::start_editor(host, test_config(dir.string())));
        rig::past_title(*host);
    }
    TempTree tree{"zeb-program"};
    const fs::path dir = tree.path(), samples = tree.dir("samples");
    std::unique_ptr<ScriptHost> host;
};

}   // namespace

TEST_F(ProgramTest, QuitWithYesRestoresTheStartDirectoryAndEndsWithStatus1)
{
    ASSERT_NO_FATAL_FAILURE(start_past_title());   // through the title screen
    EXPECT_EQ(length, 640);

    // Somewhere else first: the shut-down must come back from there.
    ASSERT_EQ(host->machine().dos.files.ch_dir("\\" + dos_dir(samples)), 0);

    host->click(MENU_X, rig::menu_y(Menu::main, "Quit"));
    ASSERT_TRUE(host->wait_idle());
    EXPECT_FALSE(host->exited());
    host->click(rig::YES_X, ANSWER_Y);
    ASSERT_TRUE(host->wait_exit());
    EXPECT_EQ(host->exit_status(), 1);
    EXPECT_EQ(host->machine().dos.files.get_disk(), 2);
    // DOS form of the current directory: no drive, no leading separator.
    EXPECT_EQ(host->machine().dos.files.get_cur_dir(0), dos_dir(dir));
    EXPECT_NE(host->output().find("Goodbye."), std::string::npos);
}

TEST_F(ProgramTest, QuitWithNoKeepsTheProgramRunning)
{
    ASSERT_NO_FATAL_FAILURE(start_past_title());
    host->click(MENU_X, rig::menu_y(Menu::main, "Quit"));
    host->click(rig::NO_X, ANSWER_Y);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_FALSE(host->exited());
    EXPECT_EQ(length, 640);
}

TEST_F(ProgramTest, ConsoleTextsReachTheTerminalAsLinesOfTheirOwn)
{
    // A directory in the settings file's place: it can be neither read nor replaced.
    fs::create_directory(dir / "zeb.cfg");
    ASSERT_NO_FATAL_FAILURE(start_past_title());
    host->click(MENU_X, rig::menu_y(Menu::main, "Configure..."));
    host->click(MENU_X, rig::menu_y(Menu::configure, "Quit"));   // writes the settings
    ASSERT_TRUE(host->wait_idle());
    host->click(MENU_X, rig::menu_y(Menu::main, "Quit"));
    host->click(rig::YES_X, ANSWER_Y);
    ASSERT_TRUE(host->wait_exit());

    // The program's texts as it wrote them: two without a line end, then the exit text.
    const std::string written = host->output();
    const std::string errors = "error opening ZEB.CFGzeb.cfg failed";
    ASSERT_EQ(written.substr(0, errors.size()), errors) << written;
    const std::string exit_text = written.substr(errors.size());
    ASSERT_EQ(exit_text.substr(0, 8), "ZEB 1.0 ") << written;
    ASSERT_EQ(exit_text.back(), '\n');
    // The terminal shows each on a line of its own.
    EXPECT_EQ(host->terminal_output(), "error opening ZEB.CFG\nzeb.cfg failed\n" + exit_text);
}
