// One drag of a patch editor slider: the mouse is held to the track, the
// marker and value follow its x, and the value never drops below l_limit.
#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"
#include "synth/patch_screen.h"

int slider(int left, int top, int right, int bottom, int value, int x, int y, int l_limit)
{
    int x_old = 0;
    mouse_toggle = 99;
    mouse_spot(old_x, old_y);

    set_mouse_prompt_window(left, top, right, bottom);
    mouse::set_position(left + value, top + 5);

    mouse::Status m;
    do {
        m = mouse::status();
        if (m.x != x_old) {
            clear_box(x, y);
            draw_vert(left + value, top + 1, 0);
            x_old = m.x;
            value = m.x - left;
            if (value < l_limit) value = l_limit;
            draw_vert(left + value, top + 1, status_text_color);
            draw_value(x, y, value);
        }
    } while (m.buttons & 3);

    set_mouse_main_window();
    mouse_toggle = 0;
    mouse_spot(old_x, old_y);
    return value;
}
