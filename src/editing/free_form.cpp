// Free-hand drawing: a cross-hair follows the pointer over the scope, and
// with the left button held the wave takes the pointer's height, one column
// per poll; the right button ends the mode.
#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "editing/edit_menu.h"
#include "machine/machine.h"

namespace {
// The sample shown in scope column `column`. The window view never starts
// past the last full window of the block; the cut keeps a broken start
// inside it all the same.
uint8_t* sample_at(unsigned column)
{
    unsigned s = wave_pos + column;
    if (s >= BLOCK_SIZE) s = BLOCK_SIZE - 1;
    return &smp_wave[s];
}

int row_of(unsigned column) { return 256 - *sample_at(column); }

// Exclusive-or: drawn a second time at the same place it is gone.
void cross_hair(unsigned column)
{
    const int c = static_cast<int>(column);
    const int r = row_of(column);
    gfx::set_write_mode(gfx::XOR_PUT);
    gfx::set_color(cursor_color);
    gfx::line(c, 0, c, 255);
    gfx::line(c - 10, r, c + 10, r);
}

// The wave through the columns either side of `column`, inside the scope.
void local_polyline(unsigned column)
{
    const unsigned first = column > 0 ? column - 1 : column;
    const unsigned last = column < 639 ? column + 1 : column;
    gfx::move_to(static_cast<int>(first), row_of(first));
    for (unsigned c = first + 1; c <= last; ++c) gfx::line_to(static_cast<int>(c), row_of(c));
}

// One stroke, while the left button is held. The pointer is pulled back to
// the drawing column on every poll, so the column follows the hand one
// step at a time.
void stroke(unsigned& wave_spot)
{
    cross_hair(wave_spot);
    mouse::set_position(static_cast<int>(wave_spot), row_of(wave_spot));
    int buttons = 1;
    while (buttons & 1) {
        gfx::set_write_mode(gfx::COPY_PUT);
        gfx::set_color(scope_background);
        local_polyline(wave_spot);

        const mouse::Status m = mouse::status();
        buttons = m.buttons;
        const int y = m.y < 0 ? 0 : (m.y > 255 ? 255 : m.y);
        *sample_at(wave_spot) = static_cast<uint8_t>(255 - y);

        gfx::set_color(wave_color);
        local_polyline(wave_spot);
        gfx::set_write_mode(gfx::XOR_PUT);

        if (m.x > static_cast<int>(wave_spot))
            ++wave_spot;
        else if (m.x < static_cast<int>(wave_spot))
            --wave_spot;
        mouse::set_position(static_cast<int>(wave_spot), m.y);
    }
    cross_hair(wave_spot);
}
}   // namespace

void free_form()
{
    if (zoomed == 1) return;
    unsigned wave_spot = 0;
    int exit = 0;

    // The click on "Free form" may still be held; a stroke begun by it would
    // change the sample under the scope's centre.
    wait_for_release();
    set_mouse_scope_window();
    gfx::set_write_mode(gfx::XOR_PUT);
    cross_hair(wave_spot);

    while (!exit) {
        const mouse::Status m = mouse::status();
        if (m.buttons & 2) exit = 1;
        if (m.x != static_cast<int>(wave_spot)) {
            cross_hair(wave_spot);
            if (m.x == 639) shift_right();
            if (m.x == 0) shift_left();
            wave_spot = static_cast<unsigned>(m.x);
            cross_hair(wave_spot);
        }
        if (m.buttons & 1) stroke(wave_spot);
    }

    cross_hair(wave_spot);
    gfx::set_write_mode(gfx::COPY_PUT);
    mouse_toggle = 0;
    redraw();
    set_mouse_main_window();
}
