// The whole editor on the scripted host, started in a directory of the
// test's own whose zeb.cfg names a sample directory, with the menus'
// click positions and a few readings of the screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "machine/host/script_host.h"

namespace fs = std::filesystem;

// Click positions, inside each item's band.
namespace at {
constexpr int MENU_X = 60;                          // main and edit menu
constexpr int LOAD = 298, PAN_RIGHT = 338, EDIT = 348, WHOLE = 368;
constexpr int E_REDRAW = 337, E_EDIT = 347, E_NEW = 357, E_FREE = 367, E_QUIT = 387;
constexpr int BUF_X = 100;                          // edit-buffer menu
constexpr int B_COPY = 328, B_INSERT = 338, B_DELETE = 348, B_FLAT = 358, B_APPEND = 367,
              B_ERASE = 378, B_MARKING = 388, B_ZOOM = 398, B_QUIT = 408;
constexpr int YES_X = 298, NO_X = 350, ANSWER_Y = 393;
constexpr int SCOPE_Y = 100;                        // a row of the scope for clicks there
}  // namespace at

class EditorSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads `samples` as a raw file through "Load file" and the chooser.
    void load(const std::vector<uint8_t>& samples);
    // A click in a menu, then the pointer out of the way.
    void menu_click(int x, int y);
    void away();
    void enter_edit_menu() { menu_click(at::MENU_X, at::EDIT); }
    void enter_buffer_menu() { menu_click(at::MENU_X, at::E_EDIT); }
    void buffer(int y) { menu_click(at::BUF_X, y); }
    // "Marking", then a click on each column of the scope.
    void mark(int first, int second);

    std::vector<uint8_t> sample() const;
    // Last column of the meter fill on `row` (490: empty).
    int meter_end(int row);

    fs::path root, samples_dir;
    std::unique_ptr<ScriptHost> host;
};

// A wave whose values tell their positions apart.
std::vector<uint8_t> pattern(std::size_t n);
