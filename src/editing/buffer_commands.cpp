// Copy, Append, Erase buffer, Flat line, Delete and the view toggle of the
// edit-buffer menu, over the range marked in the scope.
#include "editing/buffer_commands.h"

#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "editing/buffer_view.h"
#include "editing/buffer_menu.h"
#include "editing/sample_edits.h"

using namespace buffer_visit;

namespace {
// The range is worked out afresh from the marks, zoomed and wave_pos, so a command must call this
// before it changes either of the last two.
unsigned mark_from() { return edits::mark_position(mark_start, zoomed, wave_pos); }
unsigned mark_to() { return edits::mark_position(mark_end, zoomed, wave_pos); }

// mark_start and mark_end keep their values, so a command can still ask for the range after the
// highlight is gone.
void remove_mark()
{
    highlighter(mark_start, mark_end);
    marked = 0;
}
}   // namespace

void copy_to_buffer()
{
    clear_preview();
    draw_edit_meter(0);
    edit_buff_size = edits::copy_range(smp_wave, mark_from(), mark_to(), edit_buffer);
    show_buffer();
    draw_edit_meter(1);
}

void append_to_buffer()
{
    clear_preview();
    draw_edit_meter(0);
    edit_buff_size = edits::append_range(smp_wave, mark_from(), mark_to(), edit_buffer, edit_buff_size);
    show_buffer();
    draw_edit_meter(1);
    wait_for_release();
}

void erase_buffer()
{
    clear_preview();
    draw_edit_meter(0);
    edit_buff_size = 0;
}

void flat_line()
{
    remove_mark();
    // In the window view the wave is erased by tracing the old samples again, so this must come
    // before they change.
    draw_wave(0);
    edits::flat_range(smp_wave, mark_from(), mark_to());
    draw_wave(1);
}

void delete_from_sample()
{
    draw_sample_meter(0);
    remove_mark();
    update_status(0);
    // The bar's width follows length, so the old bar is erased before the samples are removed.
    position_routine(0, 0);
    draw_wave(0);
    const unsigned removed = edits::delete_range(smp_wave, length, mark_from(), mark_to());
    wave_pos = edits::wave_pos_after_delete(wave_pos, removed);
    draw_wave(1);
    position_routine(1, 0);
    update_status(1);
    draw_sample_meter(1);
}

void toggle_view()
{
    // The marks are columns in the window view and sample positions in the whole view, so the
    // highlight must go before zoomed changes.
    if (marked) remove_mark();
    draw_wave(0);
    position_routine(3, 0);
    if (zoomed == 0) {
        zoomed = 1;
        draw_wave(1);
        position_routine(1, 0);
    } else {
        zoomed = 0;
        draw_wave(1);
        position_routine(2, 0);
    }
    wait_for_release();
}
