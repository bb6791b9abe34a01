// The whole program on the scripted host (rig::Editor of tests/support),
// opened at the patch editor ("Edit...", "Patches...", YES), with helpers that
// read the screen.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../support/editor_rig.h"
#include "core/state/state.h"
#include "../support/screen_pixels.h"
#include "machine/host/script/script_host.h"
#include "synth/engine/patch_state.h"

class PatchScreen : public rig::Editor {
protected:
    PatchScreen() : rig::Editor("zeb_synth") {}
    // Without a zeb.cfg: the program's initial settings.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(run_editor(test_config(start.string())));
        open_editor();
    }

    // From the main menu, or from the edit menu with from_edit_menu.
    void open_editor(bool from_edit_menu = false)
    {
        if (!from_edit_menu) host->click(rig::MENU_X, rig::menu_y(rig::Menu::main, "Edit..."));
        host->click(rig::MENU_X, rig::menu_y(rig::Menu::edit, "Patches..."));
        host->click(rig::YES_X, rig::ANSWER_Y);
        ASSERT_TRUE(host->wait_idle());
    }

    void quit_editor() { host->click(rig::MENU_X, rig::menu_y(rig::Menu::patch, "Quit")); }
    void create_sample() { host->click(rig::MENU_X, rig::menu_y(rig::Menu::patch, "Create Sample")); }

    // One drag: press at (x, y), move to (to_x, y), release.
    void drag(int x, int y, int to_x, int buttons = 1)
    {
        host->move(x, y);
        ASSERT_TRUE(host->wait_idle());
        host->press(buttons);
        ASSERT_TRUE(host->wait_idle());
        host->move(to_x, y);
        ASSERT_TRUE(host->wait_idle());
        host->release(buttons);
        ASSERT_TRUE(host->wait_idle());
    }

    // Rows of column x between top and bottom that hold `color`.
    std::vector<int> rows_in_column(int x, int top, int bottom, int color)
    {
        std::vector<int> rows;
        for (int r = top; r <= bottom; ++r)
            if ((host->pixel(x, r) & 15) == color) rows.push_back(r);
        return rows;
    }
};
