/*
 * Keeps one snapshot of the sample: revert_wave takes it, undo puts it back and marks it used.
 */
#include "effects/undo.h"

#include <cstring>

#include "core/screen.h"
#include "core/state/state.h"

void revert_wave()
{
    reverted = 1;
    undo_length = length;
    std::memcpy(revert_buffer, smp_wave, length);
}

// Copies the snapshot back; there is no redo.
void undo()
{
    if (reverted != 1) return;
    reverted = 0;
    // Erased first, while `length` and smp_wave still describe the wave on screen.
    draw_wave(0);
    update_status(0);
    position_routine(0, 0);
    wave_pos = 0;
    length = undo_length;
    std::memcpy(smp_wave, revert_buffer, length);
    draw_wave(1);
    update_status(1);
    position_routine(1, 0);
}
