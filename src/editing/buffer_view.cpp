// The highlight of a marked range, the edit-buffer preview, the column
// cursor and the two usage meters.
#include "editing/buffer_view.h"

#include "core/screen.h"
#include "core/state/state.h"
#include "editing/buffer_menu.h"
#include "editing/sample_edits.h"
#include "machine/machine.h"

namespace {
// One pixel for each 510 bytes, rounded down: a full block of 65,535 gives 128 and ends at column
// 619. Mode 0 paints just the width of the present amount, so erase before the amount changes.
void meter(int top, unsigned amount, unsigned mode)
{
    gfx::set_fill_style(gfx::SOLID_FILL, mode == 1 ? 7 : 0);
    gfx::bar(491, top, 491 + static_cast<int>(amount / 510), top + 8);
}
}   // namespace

void draw_sample_meter(unsigned mode) { meter(296, length, mode); }

void draw_edit_meter(unsigned mode) { meter(316, edit_buff_size, mode); }

void clear_preview()
{
    gfx::set_fill_style(gfx::SOLID_FILL, 0);
    gfx::bar(501, 351, 601, 451);
}

void show_buffer()
{
    gfx::set_write_mode(gfx::COPY_PUT);
    gfx::set_color(wave_color);
    gfx::move_to(501, 450);
    for (const edits::PreviewPoint& p : edits::preview_points(edit_buffer, edit_buff_size)) gfx::line_to(p.x, p.y);
}

void highlighter(uint16_t start, uint16_t end)
{
    int first = start, last = end;
    // Positions are scaled to columns here: with length 6400, position 1000 becomes column 100.
    if (zoomed == 1) {
        first = edits::position_to_column(start, length);
        last = edits::position_to_column(end, length);
    }
    gfx::set_write_mode(gfx::XOR_PUT);
    gfx::set_color(15);
    // The end column stays out, so the reset marks 999 and 0 draw nothing in the window view;
    // columns past 639 are cut.
    for (int c = first; c < last && c < 640; ++c) gfx::line(c, 1, c, 256);
    gfx::set_write_mode(gfx::COPY_PUT);
}

void zoom_cursor(int column)
{
    // Exclusive-or stays set on return, so whatever draws next must choose its own write mode.
    gfx::set_write_mode(gfx::XOR_PUT);
    gfx::set_color(cursor_color);
    gfx::line(column, 0, column, 255);
}

void column_cursor(int column)
{
    if (zoomed == 1)
        zoom_cursor(column);
    else
        cursor(column);
}
