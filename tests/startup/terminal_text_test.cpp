// What the built editor and zebfx write to the terminal about a name they
// were given: every control byte shown as "\x1B" and the like, never as the
// byte itself, so that a name can neither clear the screen, retitle the
// terminal nor ring its bell.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/child_program.h"
#include "../support/temp_tree.h"

namespace fs = std::filesystem;

namespace {

// A byte a terminal would obey: C0 controls but the line end, DEL, and
// the first byte of a UTF-8 C1 control.
std::string::size_type control_at(const std::string& text)
{
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F) return i;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return i;
    }
    return std::string::npos;
}

}   // namespace

TEST(TerminalText, NamesReachTheTerminalEscaped)
{
    TempTree tree{"zeb-terminal-text"};
    tree.file("x.wav", 100, 0x80);
    const fs::path odd_start = tree.dir("we\\ird\x1B[2J");
    struct Case {
        const char* program;
        fs::path dir;
        std::vector<std::string> args;
        int status;
        std::string shown;   // on standard error
    };
    const fs::path& t = tree.path();
    const Case cases[] = {
        {"zeb", t, {"/nonexist\x1B[2J/"}, 1, "zeb: no such directory: /nonexist\\x1B[2J/\n"},
        {"zeb", t, {"-\x1B]0;HIJACK\a"}, 2, "zeb: unknown option: -\\x1B]0;HIJACK\\x07\n"},
        {"zeb", t, {"nodir\x1B[2J\n/x.wav"}, 1, "zeb: no such directory: nodir\\x1B[2J\\x0A\n"},
        {"zeb", t, {"C:\x1B]0;T\a.wav"}, 1, "zeb: cannot use C:\\x1B]0;T\\x07.wav: "},
        {"zeb",
         t,
         {"a\\\xC2\x9B"
          "2J.wav"},
         1,
         "zeb: cannot use a\\\\xC2\\x9B2J.wav: "},
        // The start directory's name, and then the window that cannot open.
        {"zeb", odd_start, {}, 1, "(in " + (t / "we\\ird\\x1B[2J").string() + "); zeb.cfg is not used\n"},
        {"zebfx", t, {"\x1B]0;TITLE\a.wav", "x.wav"}, 1, "zebfx: error opening \\x1B]0;TITLE\\x07.wav: "},
        {"zebfx", t, {"x.wav", "out.wav", "\x1B[2Jecho"}, 2, "zebfx: unknown effect '\\x1B[2Jecho'"},
        {"zebfx", t, {"x.wav", "out\a.mp3"}, 2, "zebfx: out\\x07.mp3: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + (c.args.empty() ? "in " + c.dir.string() : c.args[0]));
        const ProgramRun run = run_program(std::string(ZEB_BUILD_DIR "/") + c.program, c.dir, c.args, "",
                                           {{"SDL_VIDEODRIVER", "none"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(control_at(run.err), std::string::npos) << run.err;
        EXPECT_EQ(control_at(run.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
    }
}
