// The edit menu: the second menu level, its polling loop and its hit table.
#include "editing/edit_menu.h"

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
// The top six rows of an item's text line.
bool in_band(int y, int top) { return y >= top && y <= top + 5; }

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
    if (in_band(y, 305)) play_sample();
    if (in_band(y, 315)) fx();
    if (in_band(y, 325) && sure() == 999) math();
    if (in_band(y, 335)) redraw();
    if (in_band(y, 345)) buffer_stuff();
    if (in_band(y, 355)) new_wave();
    if (in_band(y, 365)) {
        free_form();
        mouse_toggle = 1;
        mouse_spot(old_x, old_y);
    }
    if (in_band(y, 375)) mix();
    if (in_band(y, 385)) quit = 1;
}
}  // namespace

void edit_wave()
{
    int quit = 0;
    messages(2, 1);
    mouse_toggle = 0;
    mouse_spot(old_x, old_y);

    while (!quit) {
        const mouse::Status m = mouse::status();
        check_for_scroll(m.x, m.y, m.buttons);
        if (m.x == old_x && m.y == old_y && !(m.buttons & 1)) continue;
        mouse_spot(old_x, old_y);
        old_x = m.x;
        old_y = m.y;
        if ((m.buttons & 1) && m.x >= 34 && m.x <= 110) dispatch(m.y, quit);
        mouse_spot(old_x, old_y);
    }

    wait_for_release();
    messages(2, 0);
    messages(1, 1);
    mouse_toggle = 0;
}
