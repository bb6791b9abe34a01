// Text and boxes with a black drop shadow.
#include "core/menus.h"
#include "machine/machine.h"

// The shadow goes first so that the phrase lies over it.
void shadow_text(int x, int y, const char* phrase, int color)
{
    gfx::set_color(0);
    gfx::out_text_xy(x + 1, y + 1, phrase);
    gfx::set_color(color);
    gfx::out_text_xy(x, y, phrase);
}

// The shadow reaches offset pixels past right and bottom, so erasing a box must cover that strip
// too.
void shadow_box(int left, int top, int right, int bottom, int offset, int color1, int color2)
{
    gfx::set_fill_style(gfx::SOLID_FILL, 0);
    gfx::bar(left + offset, top + offset, right + offset, bottom + offset);
    gfx::set_fill_style(gfx::SOLID_FILL, color1);
    gfx::bar(left, top, right, bottom);
    gfx::set_color(color2);
    gfx::rectangle(left, top, right, bottom);
}
