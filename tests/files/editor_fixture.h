// The whole editor on the scripted host (the rig of tests/support), started
// in a start directory whose zeb.cfg points at a sample directory of the
// test's own.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/editor_rig.h"
#include "file_fixture.h"
#include "machine/host/script/script_host.h"

class EditorTest : public ::testing::Test {
protected:
    // Writes zeb.cfg (sample mode, extension, sample directory) and starts
    // the editor past its title screen.
    void launch(int mode, const std::string& extension);
    // "Load file", then the chooser row `row` (0 is the first row).
    void load_row(int row);
    // "Save file", the keys typed, then Enter.
    void save_as(const std::string& typed);
    void click(int x, int y);
    // The pointer where it covers no text that a test reads.
    void away();

    // The sample as the program holds it.
    std::vector<uint8_t> sample() const;
    std::string name() const;

    TempTree tree;
    fs::path start = tree.dir("start");
    fs::path samples = tree.dir("samples");
    std::unique_ptr<ScriptHost> host;
};

constexpr int MENU_X = rig::MENU_X;
inline const int LOAD_Y = rig::menu_y(rig::Menu::main, "Load file"), SAVE_Y = rig::menu_y(rig::Menu::main, "Save file"),
                 PLAY_Y = rig::menu_y(rig::Menu::main, "Play sample"),
                 WHOLE_Y = rig::menu_y(rig::Menu::main, "Whole sample view");
using rig::chooser_row_y;
// The box that asks before a file is overwritten.
constexpr int YES_X = 270, NO_X = 323, ANSWER_Y = 410;
