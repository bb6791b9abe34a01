// The whole editor on the scripted host, for the tests that use it as a
// user does: zeb.cfg written from named settings, the program started on a
// fresh state in a start directory of the test's, the click past the title
// screen, where the menus' items and the YES/NO boxes are, and rig::Editor,
// the fixture every editor-level test is made of.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/menu_tables.h"
#include "core/menus.h"
#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "startup/zeb_main.h"
#include "bytes.h"
#include "dos_paths.h"
#include "screen_pixels.h"
#include "temp_tree.h"

namespace rig {

// The lines of zeb.cfg; the defaults are the program's table colours.
struct Settings {
    int device = 0;   // dac_mode
    int mode = 0;     // 0 PC samples, 1 AMIGA samples
    std::array<int, 14> colors = {15, 2, 9, 15, 7, 15, 15, 4, 0, 8, 3, 14, 8, 9};
    char drive = '\x02';   // the drive byte: C:
    std::string dir;       // the sample directory (dos_paths::dos_dir), "" the root
    std::string extension = "SMP";
};

inline std::string config_text(const Settings& s)
{
    std::string text = std::to_string(s.device) + "\r\n" + std::to_string(s.mode) + "\r\n";
    for (int c : s.colors) text += std::to_string(c) + "\r\n";
    return text + s.drive + "\r\n" + s.dir + "\r\n" + s.extension + "\r\n";
}

inline void write_config(const std::filesystem::path& start_dir, const Settings& s)
{
    std::ofstream(start_dir / "zeb.cfg", std::ios::binary | std::ios::trunc) << config_text(s);
}

// The editor from its start, on the program state of a fresh run: the
// title screen shows. A program still running in `host` is switched off first.
inline void start_editor(std::unique_ptr<ScriptHost>& host, const MachineConfig& config)
{
    host.reset();
    reset_state();
    host = std::make_unique<ScriptHost>(config);
    host->start(zeb_main);
    ASSERT_TRUE(host->wait_idle());
}

inline void past_title(ScriptHost& host) { host.click(320, 240); }

// The pointer in the lower panel's corner, where it covers nothing the tests
// read, or at (x, y).
inline void away(ScriptHost& host, int x = 600, int y = 470)
{
    host.move(x, y);
    ASSERT_TRUE(host.wait_idle());
}

// zeb.cfg in `start_dir`, the editor started there and past its title: the main menu.
inline void launch(std::unique_ptr<ScriptHost>& host, const std::filesystem::path& start_dir, const Settings& s)
{
    write_config(start_dir, s);
    start_editor(host, test_config(start_dir.string()));
    if (!::testing::Test::HasFatalFailure()) past_title(*host);
}

// Menus whose items come from the program's tables (core/menu_tables.h).
// An item's row is its panel's first row (core/panels.cpp; the device
// menu's from config/dac_config.cpp) plus ten per item; the point is inside
// the item's hit band.
enum class Menu { main, edit, fx, more_fx, patch, configure, device };
constexpr int MENU_X = 60;                       // inside every one of these menus' hit columns
constexpr int panel_of[] = {1, 2, 3, 6, 4, 5};   // messages' group of each menu but the device menu

inline int menu_y(Menu menu, int index)
{
    constexpr int DEVICE_TOP = 315;
    const int top = menu == Menu::device ? DEVICE_TOP : panel_top(panel_of[static_cast<int>(menu)]);
    return top + 10 * index + 3;
}

// The row of the one item whose text contains `item`.
inline int menu_y(Menu menu, std::string_view item)
{
    const char* const* table = menu == Menu::device ? dac_modes : panel_items(panel_of[static_cast<int>(menu)]);
    const int count = menu == Menu::device ? 7 : 99;   // the device table has no end marker
    int found = -1;
    for (int i = 0; i < count && table[i][0] != '@'; ++i) {
        if (std::string_view(table[i]).find(item) == std::string_view::npos) continue;
        if (found >= 0) throw std::invalid_argument("more than one menu item holds \"" + std::string(item) + "\"");
        found = i;
    }
    if (found < 0) throw std::invalid_argument("no menu item holds \"" + std::string(item) + "\"");
    return menu_y(menu, found);
}

// The YES/NO box asked before the sample is given up (core/sure.cpp).
constexpr int YES_X = 298, NO_X = 350, ANSWER_Y = 393;
// The box that asks before a file is replaced (files/save.cpp).
constexpr int REPLACE_YES_X = 270, REPLACE_NO_X = 323, REPLACE_Y = 410;
// The file chooser: its rows (0 is the first shown) and "Quit".
constexpr int chooser_row_y(int row) { return 298 + 10 * row; }
constexpr int CHOOSER_QUIT_X = 30, CHOOSER_QUIT_Y = 422;

// The fixture of the tests that drive the whole editor: a tree of the
// test's own with a start directory and a sample directory, the editor
// on the scripted host, and the user's moves.
class Editor : public ::testing::Test {
protected:
    explicit Editor(const std::string& what = "zeb_editor") : tree(what) {}

    // zeb.cfg from `settings` in the start directory (the sample directory
    // this test's `samples` unless `settings.dir` names another) and the
    // editor started there, past its title screen, the pointer away.
    void launch(Settings settings)
    {
        if (settings.dir.empty()) settings.dir = dos_paths::dos_dir(samples);
        ASSERT_NO_FATAL_FAILURE(rig::launch(host, start, settings));
        away();
    }
    void launch(int mode = 0, const std::string& extension = "SMP")
    {
        launch(Settings{.mode = mode, .extension = extension});
    }
    // The editor on `config`, with no zeb.cfg written, past its title screen.
    void run_editor(const MachineConfig& config)
    {
        ASSERT_NO_FATAL_FAILURE(start_editor(host, config));
        past_title(*host);
    }

    // A.SMP in the sample directory (`file`'s bytes), the editor launched
    // on the default settings and A.SMP loaded: the chooser's row 2, after
    // "." and "..".
    void launch_with(const Bytes& file)
    {
        write_sample("A.SMP", file);
        launch();
        load_row(2);
    }

    // A click, then the pointer away.
    void click(int x, int y, int buttons = 1)
    {
        host->click(x, y, buttons);
        away();
    }
    // The left button pressed at (x, y) and held for `seconds` of machine
    // time, long enough for the mouse driver to repeat it, then released.
    void hold(int x, int y, double seconds)
    {
        host->move(x, y);
        ASSERT_TRUE(host->wait_idle());
        host->press();
        host->wait(seconds);
        ASSERT_TRUE(host->wait_idle());
        host->release();
        ASSERT_TRUE(host->wait_idle());
    }
    // The pointer where it covers nothing a test reads (away_x, away_y).
    void away() { rig::away(*host, away_x, away_y); }
    // "Load file" and the chooser's row `row` (rows 0 and 1 are "." and "..").
    void load_row(int row)
    {
        click(MENU_X, menu_y(Menu::main, "Load file"));
        click(MENU_X, chooser_row_y(row));
    }

    // A file of the sample directory; a raw load takes all but its last byte.
    std::filesystem::path write_sample(const std::string& name, const Bytes& bytes)
    {
        TempTree::write(samples / name, bytes);
        return samples / name;
    }
    // The sample as the program holds it, and set behind its back (only
    // while the program is idle).
    Bytes sample() const { return Bytes(smp_wave, smp_wave + length); }
    void set_sample(const Bytes& bytes)
    {
        std::copy(bytes.begin(), bytes.end(), smp_wave);
        length = static_cast<uint16_t>(bytes.size());
    }
    // `chars` characters of the 8 x 8 font drawn in `color` at (x, y)
    // (support/screen_pixels.h).
    std::string text_at(int x, int y, int chars, int color) const
    {
        return ::text_at(host->screen(), x, y, chars, color);
    }

    TempTree tree;
    std::filesystem::path start = tree.dir("start"), samples = tree.dir("samples");
    std::unique_ptr<ScriptHost> host;
    int away_x = 600, away_y = 470;
};

}   // namespace rig
