// Host names that a DOS path cannot name: a backslash, which a DOS path
// splits at, and "X:" at the start of a name used alone, which it takes for
// a drive. Given on the command line, or as the start directory, they would
// lead the editor to another file ("a\b.wav" to a/b.wav, "C:x.wav" to
// x.wav, the start directory "we\ird" to we/ird): the command line refuses
// them before a window opens, and such a start directory is no start
// directory. The other files are never read or written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/child_program.h"
#include "../support/editor_rig.h"
#include "../support/file_scan.h"
#include "core/state/state.h"
#include "machine/host/launch/command_line.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"

namespace fs = std::filesystem;
using dos_paths::dos_dir;
using rig::Menu;
using rig::MENU_X;

namespace {

// The editor as a process, with no display to open a window on: whatever
// gets past its command line ends at once ("cannot open a window").
ProgramRun run_zeb(const fs::path& dir, const std::vector<std::string>& args)
{
    return run_program(ZEB_BUILD_DIR "/zeb", dir, args, "",
                       {{"SDL_VIDEODRIVER", "none"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
}

struct DosNames : ::testing::Test {
    // The names and the files they would be taken for, each with bytes of
    // its own; then every time put far in the past.
    void SetUp() override
    {
        for (const char* dir : {"a", "we\\ird", "we/ird", "C:dir"}) tree.dir(dir);
        for (const char* name : {"a\\b.wav", "C:x.wav", "A:x.wav", "a/b.wav", "x.wav", "we\\ird/x.wav",
                                 "we\\ird/zeb.cfg", "we/ird/x.wav", "C:dir/y.wav"})
            tree.file(name, std::vector<uint8_t>(name, name + std::char_traits<char>::length(name) + 1));
        rig::Settings odd;
        odd.mode = 1;
        odd.extension = "RAW";
        odd.dir = dos_dir(tree.path() / "we/ird");
        rig::write_config(tree.path() / "we/ird", odd);
        fs::create_directory_symlink("we\\ird", tree.path() / "link");
        file_scan::make_old(tree.path());
        before = file_scan::tree_state(tree.path());
    }
    // The files a refused name or start directory would have reached, and
    // its own: each as it was.
    void expect_untouched()
    {
        const auto now = file_scan::tree_state(tree.path());
        for (const char* name : {"a", "a/b.wav", "x.wav", "we/ird", "we/ird/x.wav", "we/ird/zeb.cfg", "we\\ird",
                                 "we\\ird/x.wav", "we\\ird/zeb.cfg", "a\\b.wav", "C:x.wav", "A:x.wav"}) {
            ASSERT_EQ(before.count(name), 1u) << name;
            EXPECT_TRUE(now.count(name) == 1 && now.at(name) == before.at(name)) << name << " was changed";
        }
    }

    TempTree tree{"zeb-dos-names"};
    const fs::path weird = tree.path() / "we\\ird";
    std::map<std::string, file_scan::Entry> before;
    std::unique_ptr<ScriptHost> host;
};

}   // namespace

TEST_F(DosNames, TheCommandLineRefusesWhatADosPathCannotName)
{
    using A = CommandLine::Action;
    const fs::path& t = tree.path();
    const std::string c_tree = "C:\\" + dos_dir(t);
    struct Case {
        fs::path start;
        std::vector<std::string> args;
        A action;
        std::string said;     // cannot_use: in the reason; run: the program's argument
        bool start_problem;   // run: the start directory cannot be the program's
    };
    const Case cases[] = {
        {t, {"a\\b.wav"}, A::cannot_use, "a backslash in \"a\\b.wav\"", false},
        {t, {"./a\\b.wav"}, A::cannot_use, "a backslash in \"a\\b.wav\"", false},
        {t, {(t / "a\\b.wav").string()}, A::cannot_use, "a backslash in \"a\\b.wav\"", false},
        {t, {"C:x.wav"}, A::cannot_use, "\"C:\" at the start of \"C:x.wav\" would be a drive", false},
        {t, {"A:x.wav"}, A::cannot_use, "\"A:\" at the start of \"A:x.wav\"", false},
        {t, {"c:not there.wav"}, A::cannot_use, "\"c:\" at the start", false},   // whether there or not
        {t, {"we\\ird"}, A::cannot_use, "a backslash in \"we\\ird\"", false},
        {t, {"we\\ird/x.wav"}, A::cannot_use, "a backslash in \"we\\ird\"", false},
        {t, {"link/"}, A::cannot_use, "a backslash in \"we\\ird\"", false},   // the directory it leads to
        {weird, {"x.wav"}, A::cannot_use, "a backslash in \"we\\ird\"", false},
        {weird, {"."}, A::cannot_use, "a backslash in \"we\\ird\"", false},
        // Inside a whole path, "C:dir" is a directory like any other.
        {t, {"C:dir"}, A::run, c_tree + "\\C:dir\\", false},
        {t, {"C:dir/y.wav"}, A::run, c_tree + "\\C:dir\\y.wav", false},
        {t, {"x.wav"}, A::run, c_tree + "\\x.wav", false},
        {weird, {}, A::run, "", true},
        {weird, {(t / "x.wav").string()}, A::run, c_tree + "\\x.wav", true},
    };
    for (const Case& c : cases) {
        std::string shown = c.start.filename().string() + ":";
        for (const std::string& a : c.args) shown += " '" + a + "'";
        SCOPED_TRACE(shown);
        const CommandLine line = read_command_line(c.args, c.start.string());
        ASSERT_EQ(line.action, c.action) << line.problem << ": " << line.reason;
        if (c.action == A::run) {
            EXPECT_EQ(line.arguments, c.said.empty() ? std::vector<std::string>{} : std::vector{c.said});
            EXPECT_EQ(line.start_directory_problem.empty(), !c.start_problem) << line.start_directory_problem;
            continue;
        }
        EXPECT_EQ(line.problem, c.args[0]);
        EXPECT_NE(line.reason.find(c.said), std::string::npos) << line.reason;
        EXPECT_TRUE(line.arguments.empty());
        // The editor itself: one line, status 1, before a window is tried.
        const ProgramRun run = run_zeb(c.start, c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "zeb: cannot use " + c.args[0] + ": " + line.reason + "\n");
        EXPECT_EQ(run.out, "");
    }
    expect_untouched();
}

TEST_F(DosNames, AStartDirectoryADosPathCannotNameIsNoStartDirectory)
{
    // we/ird's zeb.cfg would make its own directory the sample directory
    // and RAW the extension; the one in "we\ird" is not a settings file.
    const fs::path samples = tree.dir("samples");
    struct Case {
        std::vector<std::string> args;
        const fs::path* sample_dir;   // where a save goes; null: none given
    };
    const Case cases[] = {{{}, nullptr}, {{samples.string()}, &samples}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no FILE or DIR" : c.args[0]);
        const CommandLine line = read_command_line(c.args, weird.string());
        ASSERT_EQ(line.action, CommandLine::Action::run);
        MachineConfig config = test_config(weird.string());
        config.arguments = line.arguments;
        ASSERT_NO_FATAL_FAILURE(rig::start_editor(host, config));
        rig::past_title(*host);
        ASSERT_NO_FATAL_FAILURE(rig::away(*host));

        const std::string said = host->output();
        EXPECT_NE(said.find("start directory not found: zeb.cfg is not used"), std::string::npos) << said;
        EXPECT_EQ(said.find("ZEB.CFG"), std::string::npos) << said;
        EXPECT_STREQ(sample_ext, "SMP");   // neither zeb.cfg was read
        EXPECT_EQ(sample_mode, 0);
        std::string cwd;
        host->hold([&] { cwd = dos::get_cwd(); });
        EXPECT_NE(cwd, "C:\\" + dos_dir(tree.path() / "we/ird"));
        if (c.sample_dir) {
            EXPECT_EQ(cwd, "C:\\" + dos_dir(*c.sample_dir));
        }

        // Leaving the configuration menu writes no zeb.cfg; a save goes to
        // the sample directory.
        host->click(MENU_X, rig::menu_y(Menu::main, "Configure..."));
        ASSERT_TRUE(host->wait_idle());
        host->click(MENU_X, rig::menu_y(Menu::configure, "Quit"));
        ASSERT_TRUE(host->wait_idle());
        if (c.sample_dir) {
            host->click(MENU_X, rig::menu_y(Menu::main, "Save file"));
            ASSERT_TRUE(host->wait_idle());
            host->type("new");
            host->key(KEY_ENTER);
            ASSERT_TRUE(host->wait_idle());
            EXPECT_TRUE(fs::exists(*c.sample_dir / "new.SMP"));
        }
        host->click(MENU_X, rig::menu_y(Menu::main, "Quit"));
        host->click(rig::YES_X, rig::ANSWER_Y);
        ASSERT_TRUE(host->wait_exit());
        host.reset();
        expect_untouched();
    }
}
