// The whole editor on the scripted host (rig::Editor of tests/support), with
// the menus' click positions and a few readings of the screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/editor_rig.h"
#include "machine/host/script/script_host.h"

namespace fs = std::filesystem;

// Click positions: the main and edit menus' from the program's tables,
// the edit-buffer menu's (whose table is its own) inside each item's band.
namespace at {
using rig::Menu;
constexpr int MENU_X = rig::MENU_X;
inline const int LOAD = rig::menu_y(Menu::main, "Load file"), PAN_RIGHT = rig::menu_y(Menu::main, "pan right"),
                 EDIT = rig::menu_y(Menu::main, "Edit..."), WHOLE = rig::menu_y(Menu::main, "Whole sample view");
inline const int E_REDRAW = rig::menu_y(Menu::edit, "Redraw"), E_EDIT = rig::menu_y(Menu::edit, "Edit..."),
                 E_NEW = rig::menu_y(Menu::edit, "New wave"), E_FREE = rig::menu_y(Menu::edit, "Free form"),
                 E_QUIT = rig::menu_y(Menu::edit, "Quit");
constexpr int BUF_X = 100;   // edit-buffer menu
constexpr int B_COPY = 328, B_INSERT = 338, B_DELETE = 348, B_FLAT = 358, B_APPEND = 367, B_ERASE = 378,
              B_MARKING = 388, B_ZOOM = 398, B_QUIT = 408;
constexpr int YES_X = rig::YES_X, NO_X = rig::NO_X, ANSWER_Y = rig::ANSWER_Y;
constexpr int SCOPE_Y = 100;   // a row of the scope for clicks there
}   // namespace at

// The edit menus on rig::Editor, started on the default settings.
class EditorSession : public rig::Editor {
protected:
    EditorSession() : rig::Editor("zeb_editing") {}
    void SetUp() override { launch(); }

    // Loads `wave` as a raw file through "Load file" and the chooser.
    void load(const std::vector<uint8_t>& wave);
    void enter_edit_menu() { click(at::MENU_X, at::EDIT); }
    void enter_buffer_menu() { click(at::MENU_X, at::E_EDIT); }
    void buffer(int y) { click(at::BUF_X, y); }
    // "Marking", then a click on each column of the scope.
    void mark(int first, int second);

    // Last column of the meter fill on `row` (490: empty).
    int meter_end(int row);
};

// A wave whose values tell their positions apart.
std::vector<uint8_t> pattern(std::size_t n);
