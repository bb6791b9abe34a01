/*
 * Draws the configuration menus' text and solid bars, each colour masked to 0 to 15: -1 draws as
 * 15.
 */
#include "config/config_draw.h"

#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"

void cfg_text(int x, int y, const char* text, int color)
{
    gfx::set_color(color & 15);
    gfx::out_text_xy(x, y, text);
}

void cfg_bar(int left, int top, int right, int bottom, int color)
{
    gfx::set_fill_style(gfx::SOLID_FILL, color & 15);
    gfx::bar(left, top, right, bottom);
}
