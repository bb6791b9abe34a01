#include "core/scope_frame.h"

#include "core/state/state.h"
#include "machine/machine.h"

void draw_scope_frame(bool with_grid)
{
    gfx::set_color(scope_grid_color);
    gfx::rectangle(0, 0, 639, 257);
    if (!with_grid) return;
    for (int x = 63; x < 639; x += 64) gfx::line(x, 0, x, 257);
    for (int y = 64; y <= 192; y += 64) gfx::line(0, y, 639, y);
}
