// The position bar: a frame whose width follows the length, the view
// indicator inside it and the play marker.
#include "core/screen.h"
#include "core/state/state.h"
#include "core/view_geometry.h"
#include "machine/machine.h"

namespace {
void whole_indicator(const BarGeometry& g) { gfx::rectangle(g.left + 1, 267, g.right - 1, 277); }

void window_indicator(const BarGeometry& g)
{
    const int left = window_indicator_left(g, wave_pos);
    gfx::rectangle(left, 267, left + g.ptr_size - 1, 277);
}
}   // namespace

void position_routine(int mode, unsigned play_pos)
{
    gfx::set_write_mode(gfx::COPY_PUT);
    // For 30,000 samples, half is 30,000 / 150 = 200 and the frame spans columns 120 to 523.
    const BarGeometry g = bar_geometry(length);
    switch (mode) {
    case 0:
        gfx::set_fill_style(gfx::SOLID_FILL, main_background_color);
        gfx::bar(g.left, 265, g.right, 279);
        break;
    case 1:
        gfx::set_color(2);
        gfx::rectangle(g.left, 265, g.right, 279);
        gfx::set_fill_style(gfx::SOLID_FILL, 0);
        // The fill starts just inside the frame and stops at colour 2, so the frame must be drawn
        // first.
        gfx::flood_fill(g.left + 1, 266, 2);
        [[fallthrough]];
    case 2:
        gfx::set_color(11);
        if (zoomed == 1)
            whole_indicator(g);
        else
            window_indicator(g);
        break;
    case 3:
        // Painting out both outlines works in either view, but wave_pos must still hold the value
        // the window outline was drawn with.
        gfx::set_color(0);
        whole_indicator(g);
        window_indicator(g);
        break;
    case 4: {
        // XOR makes a second call with the same play_pos and colour take the marker off again.
        gfx::set_write_mode(gfx::XOR_PUT);
        const int x = play_marker_x(g, play_pos);
        gfx::line(x, 267, x, 277);
        break;
    }
    default: break;
    }
}
