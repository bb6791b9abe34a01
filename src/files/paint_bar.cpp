/*
 * The colour goes in through the fill style, which bar uses.
 */
#include "files/paint_bar.h"

#include "machine/machine.h"

void paint_bar(int left, int top, int right, int bottom, int color)
{
    gfx::set_fill_style(gfx::SOLID_FILL, color);
    gfx::bar(left, top, right, bottom);
}
