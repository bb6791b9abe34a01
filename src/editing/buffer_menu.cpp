// The edit-buffer menu: its panel, its polling loop and its hit table.
#include "core/menu_poll.h"
#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "editing/buffer_commands.h"
#include "editing/buffer_view.h"
#include "editing/buffer_menu.h"
#include "machine/machine.h"
#include "playback/play.h"

using namespace buffer_visit;

namespace {
const char* buffer_notes[] = {"Play sample",
                              "Copy   to buffer",
                              "Insert into waveform",
                              "Delete from Sample",
                              "Flat   line it",
                              "Append to Buffer",
                              "Erase  Buffer contents",
                              "Marking",
                              "Zoom out",
                              "Quit",
                              "@"};

void draw_panel()
{
    shadow_box(30, 310, 214, 420, 5, menu_background, menu_border_color);
    // The list ends at the entry that starts with '@', which is not drawn; a new item goes before
    // it and needs its own band in dispatch.
    for (int k = 0; buffer_notes[k][0] != '@'; ++k) shadow_text(35, 315 + 10 * k, buffer_notes[k], menu_text_color);
}

void dispatch(int y)
{
    // Item k is drawn at row 315 + 10k and hit from about 316 + 10k, so Copy, with k = 1, has its
    // band at 326; moving the panel means moving both. The bands do not overlap, so one call runs
    // at most one command.
    if (in_band(y, 316, 5)) play_sample();
    if (in_band(y, 326, 5) && marked) copy_to_buffer();
    if (in_band(y, 336, 5) && edit_buff_size > 0) insert_into_waveform();
    if (in_band(y, 346, 5) && marked && length > 640) delete_from_sample();
    if (in_band(y, 356, 5) && marked) flat_line();
    if (in_band(y, 365, 6) && marked) append_to_buffer();
    if (in_band(y, 376, 5)) erase_buffer();
    if (in_band(y, 386, 5)) marking_mode();
    if (in_band(y, 396, 5)) toggle_view();
    if (in_band(y, 406, 5)) done = 1;
}
}   // namespace

void buffer_stuff()
{
    // done is still 1 after an earlier visit; without the reset the loop below would not run at
    // all.
    buffer_visit::reset();
    hide_pointer();
    draw_panel();
    clear_preview();
    show_buffer();
    mouse_spot(old_x, old_y);

    while (!done) {
        const mouse::Status m = mouse::status();
        // A marked range is a set of columns: the view must not move under it.
        if (!marked) check_for_scroll(m.x, m.y, m.buttons);
        // A held left button gets through even when the pointer rests, so the command under it
        // runs again on each pass that finds the button down.
        if (m.x == old_x && m.y == old_y && !(m.buttons & 1)) continue;
        // Needs the old place, so it must come before old_x and old_y are overwritten.
        mouse_spot(old_x, old_y);
        old_x = m.x;
        old_y = m.y;
        if ((m.buttons & 1) && m.x >= 50 && m.x <= 188) dispatch(m.y);
        mouse_spot(old_x, old_y);
    }

    mouse_toggle = 0;
    if (marked) highlighter(mark_start, mark_end);
    gfx::set_fill_style(gfx::SOLID_FILL, main_background_color);
    gfx::bar(30, 310, 219, 460);
    gfx::set_write_mode(gfx::COPY_PUT);
    messages(2, 1);
}
