// The three mouse ranges: the lower panel, the scope and a dialog rectangle.
#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"

void set_mouse_main_window()
{
    mouse::set_horizontal_range(15, 625);
    mouse::set_vertical_range(265, 474);
    mouse::set_position(old_x, old_y);
}

void set_mouse_scope_window()
{
    mouse::set_horizontal_range(0, 639);
    mouse::set_vertical_range(0, 255);
    mouse::set_position(319, 128);
}

void set_mouse_prompt_window(int left, int top, int right, int bottom)
{
    mouse::set_horizontal_range(left, right);
    mouse::set_vertical_range(top, bottom);
    mouse::set_position(left + 5, top + 5);
}
