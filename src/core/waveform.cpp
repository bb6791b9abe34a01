// The wave in the scope: 640 positions from wave_pos one per column, or the
// whole sample squeezed into the scope.
#include "core/scope_frame.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "core/view_geometry.h"
#include "machine/machine.h"

namespace {
int row_of(unsigned s) { return 256 - smp_wave[s]; }

// The window polyline in the current colour. It stops at the end of the
// block: a window start past 65,535 - 640 must not read beyond it.
void window_polyline()
{
    const unsigned first = wave_pos;
    if (first >= BLOCK_SIZE) return;
    unsigned end = first + 640;
    if (end > BLOCK_SIZE) end = BLOCK_SIZE;
    gfx::move_to(0, row_of(first));
    for (unsigned s = first; s < end; ++s) gfx::line_to(static_cast<int>(s - first), row_of(s));
}

void whole_polyline()
{
    const unsigned inc_y = whole_view_step(length);
    int pos_y = 0;
    unsigned skipper = 0;
    gfx::move_to(0, row_of(0));
    for (unsigned s = 0; s < length; ++s) {
        gfx::line_to(pos_y, row_of(s));
        if (++skipper == inc_y) {
            skipper = 0;
            ++pos_y;
        }
    }
}

void clear_scope()
{
    gfx::set_fill_style(gfx::SOLID_FILL, scope_background);
    gfx::bar(0, 0, 639, 257);
}
}   // namespace

void draw_wave(unsigned mode)
{
    gfx::set_write_mode(gfx::COPY_PUT);
    if (mode == 0) {
        if (zoomed == 1) {
            clear_scope();
        } else {
            gfx::set_color(scope_background);
            window_polyline();
        }
    } else if (mode == 1) {
        if (zoomed == 1) {
            clear_scope();
            draw_scope_frame(false);
            gfx::set_color(wave_color);
            whole_polyline();
        } else {
            draw_scope_frame(true);
            gfx::set_color(wave_color);
            window_polyline();
        }
    }
}

void redraw()
{
    draw_wave(0);
    draw_wave(1);
}

void cursor(int display_position)
{
    gfx::set_write_mode(gfx::XOR_PUT);
    gfx::set_color(cursor_color);
    gfx::line(display_position, 0, display_position, 255);
}
