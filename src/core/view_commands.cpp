// The view commands of the main menu: the view toggle and panning.
#include "core/screen.h"
#include "core/state/state.h"
#include "core/view_geometry.h"
#include "machine/machine.h"

void whole_view()
{
    draw_wave(0);
    position_routine(3, 0);
    zoomed = zoomed == 0 ? 1 : 0;
    draw_wave(1);
    position_routine(2, 0);
}

namespace {
// Either Shift key (bits 0 and 1 of the BIOS shift state) makes a fine step.
unsigned current_pan_step() { return pan_step(mem::peek_byte(0x40, 0x17)); }

void before_pan()
{
    draw_wave(0);
    position_routine(3, 0);
    update_status(0);
}

void after_pan()
{
    update_status(1);
    draw_wave(1);
    position_routine(2, 0);
}
}   // namespace

void shift_left()
{
    before_pan();
    wave_pos = pan_left_position(wave_pos, current_pan_step());
    after_pan();
}

void shift_right()
{
    before_pan();
    wave_pos = pan_right_position(wave_pos, length, current_pan_step());
    after_pan();
}
