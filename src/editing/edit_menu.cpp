// The edit menu: the second menu level, its polling loop and its hit table.
#include "editing/edit_menu.h"

#include "core/menu_poll.h"
#include "core/menus.h"
#include "core/screen.h"
#include "core/state.h"
#include "editing/edit_buffer.h"
#include "effects/fx_menu.h"
#include "effects/mixer.h"
#include "machine/machine.h"
#include "playback/play.h"
#include "synth/patch_editor.h"

namespace {
void mix()
{
    messages(1, 0);
    messages(2, 0);
    wait_for_release();
    mixer();
    messages(1, 1);
    messages(2, 1);
}

void dispatch(int y, int& quit)
{
    if (in_band(y, 305, 5)) play_sample();
    if (in_band(y, 315, 5)) fx();
    if (in_band(y, 325, 5) && sure() == 999) math();
    if (in_band(y, 335, 5)) redraw();
    if (in_band(y, 345, 5)) buffer_stuff();
    if (in_band(y, 355, 5)) new_wave();
    if (in_band(y, 365, 5)) {
        free_form();
        mouse_toggle = 1;
        mouse_spot(old_x, old_y);
    }
    if (in_band(y, 375, 5)) mix();
    if (in_band(y, 385, 5)) quit = 1;
}
}   // namespace

void edit_wave()
{
    int quit = 0;
    hide_pointer();
    messages(2, 1);
    mouse_spot(old_x, old_y);

    while (!quit) {
        mouse::Status m;
        if (!menu_step(m, 1)) continue;
        if ((m.buttons & 1) && m.x >= 34 && m.x <= 110) dispatch(m.y, quit);
        mouse_spot(old_x, old_y);
    }

    wait_for_release();
    messages(2, 0);
    messages(1, 1);
    mouse_toggle = 0;
}
