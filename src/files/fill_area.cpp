/*
 * Sets the fill style first, since bar takes no colour itself.
 */
#include "files/fill_area.h"

#include "machine/machine.h"

void fill_area(int left, int top, int right, int bottom, int color)
{
    gfx::set_fill_style(gfx::SOLID_FILL, color);
    gfx::bar(left, top, right, bottom);
}
