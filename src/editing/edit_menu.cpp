// The edit menu: the second menu level, its polling loop and its hit table.
#include "editing/edit_menu.h"

#include "core/menu_poll.h"
#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "editing/buffer_menu.h"
#include "effects/fx_menu.h"
#include "effects/mixer.h"
#include "machine/machine.h"
#include "playback/play.h"
#include "synth/patch_editor.h"

namespace {
// The edit menu's panel; its band of item `item`: rows top to top + 5.
constexpr int EDIT_PANEL = 2;
bool in_item(int y, int item) { return in_band(y, item_top(EDIT_PANEL, item), 5); }

// The mixer, with both menus off the screen.
void mix_file()
{
    messages(1, 0);
    messages(EDIT_PANEL, 0);
    wait_for_release();
    mixer();
    messages(1, 1);
    messages(EDIT_PANEL, 1);
}

void dispatch(int y, int& quit)
{
    if (in_item(y, 0)) play_sample();
    if (in_item(y, 1)) fx();
    if (in_item(y, 2) && sure() == 999) math();
    if (in_item(y, 3)) redraw();
    if (in_item(y, 4)) buffer_stuff();
    if (in_item(y, 5)) new_wave();
    if (in_item(y, 6)) {
        free_form();
        mouse_toggle = 1;
        mouse_spot(old_x, old_y);
    }
    if (in_item(y, 7)) mix_file();
    if (in_item(y, 8)) quit = 1;
}
}   // namespace

void edit_wave()
{
    int quit = 0;
    hide_pointer();
    messages(EDIT_PANEL, 1);
    mouse_spot(old_x, old_y);

    while (!quit) {
        mouse::Status m;
        if (!menu_step(m, 1)) continue;
        if ((m.buttons & 1) && m.x >= 34 && m.x <= 110) dispatch(m.y, quit);
        mouse_spot(old_x, old_y);
    }

    wait_for_release();
    messages(EDIT_PANEL, 0);
    messages(1, 1);
    mouse_toggle = 0;
}
