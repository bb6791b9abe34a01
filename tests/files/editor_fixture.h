// The whole editor on the scripted host (rig::Editor of tests/support),
// with the saving the file tests do.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/editor_rig.h"
#include "file_fixture.h"
#include "machine/host/script/script_host.h"

// Saving and loading on rig::Editor.
class EditorTest : public rig::Editor {
protected:
    EditorTest() : rig::Editor("zeb") {}
    // "Save file", the keys typed, then Enter.
    void save_as(const std::string& typed);
    std::string name() const;
};

constexpr int MENU_X = rig::MENU_X;
inline const int LOAD_Y = rig::menu_y(rig::Menu::main, "Load file"), SAVE_Y = rig::menu_y(rig::Menu::main, "Save file"),
                 PLAY_Y = rig::menu_y(rig::Menu::main, "Play sample"),
                 WHOLE_Y = rig::menu_y(rig::Menu::main, "Whole sample view");
using rig::chooser_row_y;
// The box that asks before a file is overwritten.
constexpr int YES_X = rig::REPLACE_YES_X, NO_X = rig::REPLACE_NO_X, ANSWER_Y = rig::REPLACE_Y;
