// The two cursor modes of the edit-buffer menu: a column cursor follows the
// pointer over the scope until a click inserts the buffer there, or two
// clicks mark a range.
#include <utility>

#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "editing/buffer_commands.h"
#include "editing/buffer_view.h"
#include "editing/buffer_menu.h"
#include "editing/sample_edits.h"
#include "machine/machine.h"

using namespace buffer_visit;

namespace {
void enter_scope()
{
    wait_for_release();
    set_mouse_scope_window();
    if (marked) {
        highlighter(mark_start, mark_end);
        marked = 0;
    }
}

// Moves the cursor to the pointer column; in the window view the view
// scrolls when the pointer reaches the scope's first or last column.
void follow_pointer(int x)
{
    if (x == cursor_x) return;
    column_cursor(cursor_x);
    cursor_x = x;
    if (zoomed == 0) {
        if (x == 639) shift_right();
        if (x == 0) shift_left();
    }
    column_cursor(cursor_x);
}

// A mark value for the cursor column: the column itself in the window view,
// its sample position in the whole-sample view.
uint16_t mark_value(int column)
{
    if (zoomed == 1) return edits::column_to_position(column, length);
    return static_cast<uint16_t>(column);
}

void marking_word(int color)
{
    gfx::set_color(color);
    gfx::out_text_xy(270, 355, "MARKING");
}
}   // namespace

void insert_into_waveform()
{
    enter_scope();
    column_cursor(cursor_x);
    while (!done) {
        const mouse::Status m = mouse::status();
        follow_pointer(m.x);
        if (!(m.buttons & 1)) continue;
        column_cursor(cursor_x);
        done = 1;
        draw_sample_meter(0);
        update_status(0);
        position_routine(0, 0);
        draw_wave(0);
        unsigned q;
        if (zoomed == 1) {
            q = edits::column_to_position(cursor_x, length);
            cursor_x = static_cast<int>(q);
        } else {
            q = wave_pos + static_cast<unsigned>(cursor_x);
        }
        edits::insert_block(smp_wave, length, q, edit_buffer, edit_buff_size);
        draw_wave(1);
        position_routine(1, 0);
        update_status(1);
        draw_sample_meter(1);
        // The click must end here: still held, it would land on "Insert
        // into waveform" once the pointer is back in the menu and start
        // the mode again.
        wait_for_release();
        set_mouse_main_window();
    }
    done = 0;
}

void marking_mode()
{
    enter_scope();
    cursor_x = mouse::status().x;
    column_cursor(cursor_x);
    while (!done) {
        const mouse::Status m = mouse::status();
        follow_pointer(m.x);
        if (!(m.buttons & 1)) continue;
        wait_for_release();
        column_cursor(cursor_x);
        dos::delay(100);
        if (marking == 0) {
            dos::delay(100);
            marking = 1;
            marked = 0;
            mark_start = mark_value(cursor_x);
            marking_word(status_color);
        } else {
            column_cursor(cursor_x);
            mark_end = mark_value(cursor_x);
            marking_word(main_background_color);
            if (mark_start > mark_end) std::swap(mark_start, mark_end);
            highlighter(mark_start, mark_end);
            marking = 0;
            marked = 1;
            done = 1;
        }
        // The start column keeps a line after the first click; after the
        // second this one falls on the cursor drawn again just above.
        gfx::set_write_mode(gfx::XOR_PUT);
        gfx::set_color(4);
        gfx::line(cursor_x, 0, cursor_x, 255);
    }
    gfx::set_write_mode(gfx::COPY_PUT);
    done = 0;
    set_mouse_main_window();
}
