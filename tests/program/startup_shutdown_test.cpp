// The whole program: start-up through the title screen, the main loop, and
// Quit through its own shut-down path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/state.h"
#include "core/zeb_main.h"
#include "machine/host/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace fs = std::filesystem;

namespace {

fs::path make_temp_dir()
{
    std::string tmpl = (fs::temp_directory_path() / "zeb-program-XXXXXX").string();
    return fs::path(mkdtemp(tmpl.data()));
}

// "\\tmp\\x" for /tmp/x: a path on drive C:, the host's root.
std::string dos_form(const fs::path& p)
{
    std::string s = p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

struct ProgramTest : ::testing::Test {
    void SetUp() override
    {
        reset_state();
        dir = make_temp_dir();
        fs::create_directory(dir / "samples");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST_F(ProgramTest, QuitWithYesRestoresTheStartDirectoryAndEndsWithStatus1)
{
    ScriptHost host(test_config(dir.string()));
    host.start(zeb_main);
    ASSERT_TRUE(host.wait_idle());
    host.click(320, 240);                    // through the title screen
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(length, 640);

    // Somewhere else first: the shut-down must come back from there.
    ASSERT_EQ(host.machine().files.ch_dir(dos_form(dir / "samples")), 0);

    host.click(40, 378);                     // "Quit"
    ASSERT_TRUE(host.wait_idle());
    EXPECT_FALSE(host.exited());
    host.click(290, 393);                    // YES
    ASSERT_TRUE(host.wait_exit());
    EXPECT_EQ(host.exit_status(), 1);
    EXPECT_EQ(host.machine().files.get_disk(), 2);
    // DOS form of the current directory: no drive, no leading separator.
    EXPECT_EQ(host.machine().files.get_cur_dir(0), dos_form(dir).substr(1));
    EXPECT_NE(host.output().find("Goodbye."), std::string::npos);
}

TEST_F(ProgramTest, QuitWithNoKeepsTheProgramRunning)
{
    ScriptHost host(test_config(dir.string()));
    host.start(zeb_main);
    ASSERT_TRUE(host.wait_idle());
    host.click(320, 240);
    ASSERT_TRUE(host.wait_idle());
    host.click(40, 378);                     // "Quit"
    host.click(345, 393);                    // NO
    ASSERT_TRUE(host.wait_idle());
    EXPECT_FALSE(host.exited());
    EXPECT_EQ(length, 640);
}

TEST_F(ProgramTest, ConsoleTextsReachTheTerminalAsLinesOfTheirOwn)
{
    // A directory in the settings file's place: it can be neither read nor replaced.
    fs::create_directory(dir / "zeb.cfg");
    ScriptHost host(test_config(dir.string()));
    host.start(zeb_main);
    ASSERT_TRUE(host.wait_idle());
    host.click(320, 240);
    ASSERT_TRUE(host.wait_idle());
    host.click(40, 318);                     // "Configure..."
    host.click(40, 422);                     // its "Quit" writes the settings
    ASSERT_TRUE(host.wait_idle());
    host.click(40, 378);                     // "Quit"
    host.click(290, 393);                    // YES
    ASSERT_TRUE(host.wait_exit());

    // The program's texts as it wrote them: two without a line end, then the exit text.
    const std::string written = host.output();
    const std::string errors = "error opening ZEB.CFGzeb.cfg failed";
    ASSERT_EQ(written.substr(0, errors.size()), errors) << written;
    const std::string exit_text = written.substr(errors.size());
    ASSERT_EQ(exit_text.substr(0, 8), "ZEB 1.0 ") << written;
    ASSERT_EQ(exit_text.back(), '\n');
    // The terminal shows each on a line of its own.
    EXPECT_EQ(host.terminal_output(), "error opening ZEB.CFG\nzeb.cfg failed\n" + exit_text);
}
