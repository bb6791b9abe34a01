/*
 * Takes the old picture down, lets work change the sample, then draws the new state.
 */
#include "effects/effect_command.h"

#include "core/screen.h"
#include "effects/undo.h"

void run_effect(const EffectFrame& frame, void (*work)())
{
    draw_wave(0);
    // The snapshot has to come before work, which overwrites the samples in place.
    if (frame.snapshot) revert_wave();
    if (frame.resizes) {
        update_status(0);
        position_routine(0, 0);
    }
    if (frame.panel.rows > 0) show_progress(frame.panel);
    work();
    if (frame.panel.rows > 0) clear_progress(frame.panel);
    draw_wave(1);
    if (frame.resizes) {
        update_status(1);
        position_routine(1, 0);
        fx_meter(0);
        fx_meter(1);
    }
}
