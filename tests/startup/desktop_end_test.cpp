// The editor ended by the desktop, on the scripted host: the window's close
// request asks first when the sample would be lost and NO goes back to
// exactly where the user was; a signal, or an error the editor cannot go on
// after, keeps the sample for the next start to name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "../support/editor_rig.h"
#include "../support/screen_pixels.h"
#include "../support/screen_text.h"
#include "core/state/state.h"
#include "files/forms/wav_header.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace fs = std::filesystem;
using dos_paths::dos_dir;
using rig::Menu;
using rig::MENU_X;

namespace {

const int EDIT = rig::menu_y(Menu::main, "Edit..."), SAVE = rig::menu_y(Menu::main, "Save file");
const int FX = rig::menu_y(Menu::edit, "FX..."), FREE = rig::menu_y(Menu::edit, "Free form");
const int REVERSE = rig::menu_y(Menu::fx, "Reverse");

// Every file below `dir` whose name starts with `prefix`.
std::vector<fs::path> files_below(const fs::path& dir, const std::string& prefix = "")
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0 && it->is_regular_file()) out.push_back(it->path());
    return out;
}

// The start directory is the tree itself, and the sample directory too.
struct DesktopEnd : rig::Editor {
    DesktopEnd() : rig::Editor("zeb-end")
    {
        for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<uint8_t>(i * 7 + i / 50);
        tree.file("tone.smp", tone);
        rig::Settings s;
        s.dir = dos_dir(dir);
        rig::write_config(dir, s);
    }
    // The editor on tone.smp (or its start-up sample), past the title screen.
    void start_on(bool with_file = true)
    {
        MachineConfig c = test_config(dir.string());
        c.keep_dir = keep.string();
        if (with_file) c.arguments = {"C:\\" + dos_dir(dir / "tone.smp")};
        ASSERT_NO_FATAL_FAILURE(rig::start_editor(host, c));
        rig::past_title(*host);
        ASSERT_TRUE(host->wait_idle());
    }
    // The sample reversed from the FX menu, which stays open.
    void reverse()
    {
        host->click(MENU_X, EDIT);
        host->click(MENU_X, FX);
        host->click(MENU_X, REVERSE);
        ASSERT_TRUE(host->wait_idle());
    }
    bool box_shows() { return text_mismatches(*host, 215, 365, "Waveform data will be lost!", menu_text_color) == 0; }
    void close()
    {
        host->request_end(desktop::End::close);
        (void)host->wait_idle();
    }

    const fs::path dir = tree.path(), keep = dir / "state" / "zeb";
    std::vector<uint8_t> tone = std::vector<uint8_t>(3000);
};

}   // namespace

TEST_F(DesktopEnd, ACloseWithNothingToLoseEndsAtOnce)
{
    struct Case {
        const char* what;
        bool with_file;
        int reversals;
        bool save;
    };
    const Case cases[] = {
        {"the start-up sample", false, 0, false},
        {"the file as loaded", true, 0, false},
        {"reversed and back", true, 2, false},
        {"reversed, then saved", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(start_on(c.with_file));
        for (int i = 0; i < c.reversals; ++i) {
            if (i == 0) {
                ASSERT_NO_FATAL_FAILURE(reverse());
            } else {
                host->click(MENU_X, REVERSE);
            }
        }
        if (c.save) {
            host->click(MENU_X, rig::menu_y(Menu::fx, "Quit"));
            host->click(MENU_X, rig::menu_y(Menu::edit, "Quit"));
            host->click(MENU_X, SAVE);
            host->type("saved\r");
            ASSERT_TRUE(fs::exists(dir / "saved.SMP"));
        }
        host->request_end(desktop::End::close);
        ASSERT_TRUE(host->wait_exit(1.0));
        EXPECT_EQ(host->exit_status(), 1);
        EXPECT_EQ(host->output().find("Goodbye"), std::string::npos);   // no credits, no exit text
        EXPECT_FALSE(fs::exists(keep));
    }
}

TEST_F(DesktopEnd, ACloseAfterAChangeAsksAndNoGoesBackExactlyWhereTheUserWas)
{
    ASSERT_NO_FATAL_FAILURE(start_on());
    const std::vector<uint8_t> loaded = sample();
    ASSERT_NO_FATAL_FAILURE(reverse());
    const std::vector<uint8_t> before = host->screen(), reversed = sample();
    ASSERT_NE(reversed, loaded);

    close();
    ASSERT_FALSE(host->exited());
    EXPECT_TRUE(box_shows());
    expect_text_on(host->screen(), 265, 375, "Are you sure? ", menu_text_color, menu_background);
    host->click(rig::NO_X, rig::ANSWER_Y);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_FALSE(host->exited());
    const std::vector<uint8_t> after = host->screen();
    EXPECT_EQ(after, before) << differences(after, before);
    EXPECT_EQ(host->machine().mouse.cursor().x, MENU_X);   // the pointer where it was
    EXPECT_EQ(host->machine().mouse.cursor().y, REVERSE);
    EXPECT_EQ(sample(), reversed);

    // The FX menu goes on as before; reversed again, the sample is the loaded one.
    host->click(MENU_X, REVERSE);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(sample(), loaded);
    host->request_end(desktop::End::close);
    ASSERT_TRUE(host->wait_exit(1.0));
    EXPECT_EQ(host->exit_status(), 1);
}

TEST_F(DesktopEnd, YesInTheCloseBoxEndsWithoutKeepingTheSample)
{
    ASSERT_NO_FATAL_FAILURE(start_on());
    ASSERT_NO_FATAL_FAILURE(reverse());
    close();
    ASSERT_TRUE(box_shows());
    host->click(rig::YES_X, rig::ANSWER_Y);
    ASSERT_TRUE(host->wait_exit(1.0));
    EXPECT_EQ(host->exit_status(), 1);
    EXPECT_FALSE(fs::exists(keep));
}

TEST_F(DesktopEnd, TheCloseBoxReachesOverFreeHandDrawingAndGivesItBack)
{
    ASSERT_NO_FATAL_FAILURE(start_on());
    const std::vector<uint8_t> loaded = sample();
    host->click(MENU_X, EDIT);
    host->click(MENU_X, FREE);   // the mouse is held in the scope, the cross-hair drawn by exclusive-or
    host->move(200, 40);
    ASSERT_TRUE(host->wait_idle());
    host->press(1);
    ASSERT_TRUE(host->wait_idle());
    host->release(1);
    ASSERT_TRUE(host->wait_idle());
    ASSERT_NE(sample(), loaded);
    const std::vector<uint8_t> before = host->screen();

    close();
    ASSERT_TRUE(box_shows());   // in the lower panel, which the pointer can reach
    host->click(rig::NO_X, rig::ANSWER_Y);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(host->screen(), before) << differences(host->screen(), before);

    // Still drawing: the mouse is held in the scope again, the cross-hair follows.
    host->move(300, 400);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(host->machine().mouse.cursor().y, 255);
    EXPECT_NE(host->screen(), before);
    host->press(2);
    host->release(2);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_FALSE(host->exited());
}

TEST_F(DesktopEnd, KeysTypedWhileTheBoxShowsDoNotReachTheNameBeingTyped)
{
    ASSERT_NO_FATAL_FAILURE(start_on());
    ASSERT_NO_FATAL_FAILURE(reverse());
    host->click(MENU_X, rig::menu_y(Menu::fx, "Quit"));
    host->click(MENU_X, rig::menu_y(Menu::edit, "Quit"));
    host->click(MENU_X, SAVE);
    host->type("ab");
    close();
    ASSERT_TRUE(box_shows());
    host->type("q\x1b");   // a letter and Escape, which the box does not take
    host->click(rig::NO_X, rig::ANSWER_Y);
    host->type("c\r");
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(read_bytes(dir / "abc.SMP"), sample());
    // Saved: nothing to lose any more.
    host->request_end(desktop::End::close);
    ASSERT_TRUE(host->wait_exit(1.0));
}

TEST_F(DesktopEnd, ASignalKeepsTheUnsavedSampleAndTheNextStartNamesItOnce)
{
    ASSERT_NO_FATAL_FAILURE(start_on());
    ASSERT_NO_FATAL_FAILURE(reverse());
    const std::vector<uint8_t> reversed = sample();
    host->request_end(desktop::End::signal);
    ASSERT_TRUE(host->wait_exit(1.0));
    EXPECT_EQ(host->exit_status(), 1);

    const std::vector<fs::path> kept = files_below(keep, "tone-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::regex_match(kept[0].filename().string(), std::regex(R"(tone-\d{4}-\d\d-\d\d-\d{6}\.wav)")))
        << kept[0];
    const auto header = wav_header_bytes(static_cast<uint16_t>(reversed.size()));
    std::vector<uint8_t> wav(header.begin(), header.end());
    wav.insert(wav.end(), reversed.begin(), reversed.end());
    EXPECT_EQ(read_bytes(kept[0]), wav);
    EXPECT_EQ(host->terminal_output().find("kept the unsaved sample: " + kept[0].string() + "\n") == std::string::npos,
              false)
        << host->terminal_output();
    EXPECT_TRUE(files_below(dir, ".zeb-").empty());

    // The next start names it, on its console; the one after does not.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_NO_FATAL_FAILURE(start_on());
        const bool named =
            host->output().find("kept from an earlier run: " + kept[0].string() + "\n") != std::string::npos;
        EXPECT_EQ(named, run == 0) << host->output();
        host->request_end(desktop::End::signal);   // nothing to lose: nothing kept
        ASSERT_TRUE(host->wait_exit(1.0));
        EXPECT_EQ(files_below(keep, "tone-"), kept);
    }
}

TEST_F(DesktopEnd, ASignalWhileTheCloseBoxShowsStillKeepsTheSample)
{
    ASSERT_NO_FATAL_FAILURE(start_on());
    ASSERT_NO_FATAL_FAILURE(reverse());
    close();
    ASSERT_TRUE(box_shows());
    host->request_end(desktop::End::signal);
    ASSERT_TRUE(host->wait_exit(1.0));
    EXPECT_EQ(files_below(keep, "tone-").size(), 1u);
}

TEST_F(DesktopEnd, AnErrorTheEditorCannotGoOnAfterKeepsTheSample)
{
    ASSERT_NO_FATAL_FAILURE(start_on());
    ASSERT_NO_FATAL_FAILURE(reverse());
    host->click(MENU_X, rig::menu_y(Menu::fx, "Quit"));
    // The next placing of the pointer (free-hand drawing's) fails as an allocation would.
    host->hold([&] { host->machine().on_mouse_warp([](int, int) { throw std::bad_alloc(); }); });
    host->click(MENU_X, FREE);
    ASSERT_TRUE(host->wait_exit(1.0));
    EXPECT_EQ(host->exit_status(), 1);
    EXPECT_NE(host->output().find("Fatal error: std::bad_alloc\n"), std::string::npos) << host->output();
    EXPECT_EQ(files_below(keep, "tone-").size(), 1u);
}
