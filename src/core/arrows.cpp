// The small scroll arrows of lists and sliders: filled triangles ten rows
// high with a base seven pixels wide.
#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"

namespace {
// Apex at (x, y), base on row y + 9 * dir from x - 3 to x + 3.
void arrow(int x, int y, int dir)
{
    gfx::set_color(menu_text_color);
    for (int k = 0; k <= 9; ++k) {
        const int spread = (3 * k + 4) / 9;   // rounded 3k/9
        gfx::line(x - spread, y + dir * k, x + spread, y + dir * k);
    }
}
}   // namespace

void draw_up_arrow(int x, int y) { arrow(x, y, 1); }

void draw_down_arrow(int x, int y) { arrow(x, y, -1); }
