#include "effects/more_fx_effects.h"

#include "core/menus.h"
#include "core/screen.h"
#include "core/state.h"
#include "effects/effect_parameters.h"
#include "effects/progress_box.h"
#include "effects/prompt_box.h"
#include "effects/sample_effects.h"
#include "effects/undo.h"
#include "machine/machine.h"

namespace {
int next_random() { return rt::rand(); }
}

void noise()
{
    wait_for_release();
    draw_wave(0);
    revert_wave();
    // Seeded from the low byte of the BIOS tick count, taken as signed.
    const signed char tick = static_cast<signed char>(mem::peek_byte(0x40, 0x6C));
    rt::srand(static_cast<unsigned>(static_cast<int>(tick)));
    noise_samples(smp_wave, length, next_random);
    draw_wave(1);
}

void flange()
{
    wait_for_release();
    const int result = prompt_box_II(205, 350, "Flange amount:", flange_amount, 99, -99);
    if (result == 1 && flange_amount != 0) {
        revert_wave();
        draw_wave(0);
        update_status(0);
        position_routine(0, 0);
        progress_panel(250, 350, 350, 360, 250);
        length = static_cast<uint16_t>(
            flange_samples(smp_wave, temp_buffer_1, length, flange_amount, progress_bar));
        draw_wave(1);
        update_status(1);
        position_routine(1, 0);
    }
    clear_area(250, 350, 405, 375);
    fx_meter(0);
    fx_meter(1);
}

void limiter()
{
    wait_for_release();
    if (prompt_box_II(205, 350, "Limit:", limit_level, 127, 1) != 1)
        return;
    revert_wave();
    draw_wave(0);
    progress_panel(250, 350, 350, 360, 250);
    limit_samples(smp_wave, length, limit_level, progress_bar);
    clear_area(250, 350, 355, 365);
    draw_wave(1);
}

void distort()
{
    if (prompt_box_II(205, 350, "Distortion:", distort_step, 200, 2) != 1)
        return;
    revert_wave();
    draw_wave(0);
    distort_samples(smp_wave, length, distort_step);
    draw_wave(1);
}

void fade_out()
{
    if (prompt_box_II(205, 350, "Fade at:", fade_point, 100, 0) != 1)
        return;
    revert_wave();
    draw_wave(0);
    progress_panel(249, 350, 351, 360, 250);
    fade_samples(smp_wave, length, fade_point, progress_bar);
    clear_area(249, 350, 356, 365);
    draw_wave(1);
}

void tester()
{
    progress_panel(249, 350, 351, 360, 250);
    draw_wave(0);
    revert_wave();
    slew_samples(smp_wave, length, progress_bar);
    clear_area(249, 350, 356, 365);
    draw_wave(1);
}
