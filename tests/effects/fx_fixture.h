// The whole editor on the scripted host (rig::Editor of tests/support), with
// the clicks that reach the effect menus and their dialogs.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/editor_rig.h"
#include "effects/math/effect.h"
#include "machine/host/script/script_host.h"

namespace fs = std::filesystem;

// Hit points: one x inside every menu's hit test, and each item's row, from
// the menus' own tables (support/editor_rig.h).
using rig::Menu;
using rig::MENU_X;
inline const int MAIN_LOAD = rig::menu_y(Menu::main, "Load"), MAIN_PAN_RIGHT = rig::menu_y(Menu::main, "right"),
                 MAIN_EDIT = rig::menu_y(Menu::main, "Edit");
inline const int EDIT_FX = rig::menu_y(Menu::edit, "FX"), EDIT_MIX = rig::menu_y(Menu::edit, "Mix"),
                 EDIT_QUIT = rig::menu_y(Menu::edit, "Quit");
inline const int FX_PLAY = rig::menu_y(Menu::fx, 0), FX_CHORUS = rig::menu_y(Menu::fx, "Chorus"),
                 FX_ECHO = rig::menu_y(Menu::fx, "Echo"), FX_REVERSE = rig::menu_y(Menu::fx, "Reverse"),
                 FX_SMOOTH = rig::menu_y(Menu::fx, "Smooth"), FX_CLIPPING = rig::menu_y(Menu::fx, "Clipping"),
                 FX_AMPLITUDE = rig::menu_y(Menu::fx, "Amplitude"), FX_COMPRESS = rig::menu_y(Menu::fx, "Compress"),
                 FX_EXPAND = rig::menu_y(Menu::fx, "Expand"), FX_UNDO = rig::menu_y(Menu::fx, "UNDO"),
                 FX_MORE = rig::menu_y(Menu::fx, "More"), FX_QUIT = rig::menu_y(Menu::fx, "Quit");
inline const int MORE_NOISE = rig::menu_y(Menu::more_fx, "Noise"), MORE_FLANGE = rig::menu_y(Menu::more_fx, "Flange"),
                 MORE_LIMITER = rig::menu_y(Menu::more_fx, "Limiter"),
                 MORE_DISTORTION = rig::menu_y(Menu::more_fx, "Distortion"),
                 MORE_FADE = rig::menu_y(Menu::more_fx, "Fade"), MORE_SLEWER = rig::menu_y(Menu::more_fx, "Slewer"),
                 MORE_UNKNOWN = rig::menu_y(Menu::more_fx, "??????"), MORE_UNDO = rig::menu_y(Menu::more_fx, "UNDO"),
                 MORE_QUIT = rig::menu_y(Menu::more_fx, "Quit");
using rig::chooser_row_y;

// A raw file that loads as `samples` samples stepping by 37 (all but the
// file's last byte are loaded).
inline Bytes ramp_file(unsigned samples) { return ramp(samples + 1, 37); }
using rig::CHOOSER_QUIT_X;
using rig::CHOOSER_QUIT_Y;

// One parameter dialog as its caller opens it.
struct Dialog {
    int x, y;
    const char* prompt;
    int upper, lower;
    int lo() const { return lower < 0 ? 0 : lower; }
    int hi() const { return lower < 0 ? upper - lower : upper; }
    int width() const { return hi() - lo() + 30; }
    int shifted(int value) const { return lower < 0 ? value - lower : value; }
    int value_x() const;   // where the number is written
    int knob_x(int value) const { return x + shifted(value) + 11; }
};
// The effect of that name in the effect table (effects/math/effect.h),
// its dialog, and the value the run remembers for it.
const Effect& effect(const char* name);
Dialog dialog_of(const Effect& effect);
inline int& value_of(const char* name) { return *effect(name).value; }
extern const Dialog ECHO_DIALOG, CLIP_DIALOG, AMPLITUDE_DIALOG, CHORUS_DIALOG, DISTORT_DIALOG, FLANGE_DIALOG,
    LIMIT_DIALOG, FADE_DIALOG;

// The effect menus and their dialogs on rig::Editor.
class FxTest : public rig::Editor {
protected:
    FxTest() : rig::Editor("zeb_fx") {}

    // From the main menu into the FX menu, and into the second effect menu.
    void open_fx();
    void open_more_fx();
    // From the main menu: "Edit...", "Mix..", the chooser row `row`, back to the main menu.
    void mix_row(int row);

    // In an open dialog: drag the knob to the pointer column `to_x`; then leave.
    void drag_knob(const Dialog& d, int to_x);
    void do_it(const Dialog& d, int buttons = 1);
    void quit_dialog(const Dialog& d, int buttons = 1);

    bool driver_cursor_shown();
};
