#include "effects/fx_effects.h"

#include <cstring>

#include "core/menus.h"
#include "core/screen.h"
#include "core/state.h"
#include "effects/effect_parameters.h"
#include "effects/progress_box.h"
#include "effects/prompt_box.h"
#include "effects/sample_effects.h"
#include "effects/undo.h"

void chorus()
{
    if (prompt_box_II(200, 350, "Level:", chorus_level, 99, 1) != 1)
        return;
    revert_wave();
    draw_wave(0);
    for (int r = 0; r < 5; ++r)
        shadow_box(250, 350 + 10 * r, 350, 360 + 10 * r, 5, menu_background, menu_border_color);
    progress_rows(350, 251);
    chorus_samples(smp_wave, temp_buffer_1, length, chorus_level, progress_bar);
    draw_wave(1);
    clear_area(250, 350, 355, 405);
}

void echo()
{
    std::memcpy(undo_wave, smp_wave, length);
    if (prompt_box_II(200, 350, "Seconds x .01", echo_time, 200, 1) != 1)
        return;
    revert_wave();
    clear_area(205, 340, 416, 385);
    const unsigned delay = echo_delay(echo_time, play_speed);

    draw_wave(0);
    progress_panel(249, 350, 351, 360, 250);
    fx_meter(0);
    update_status(0);
    position_routine(0, 0);
    length = static_cast<uint16_t>(echo_samples(smp_wave, undo_wave, length, delay, progress_bar));
    fx_meter(1);
    update_status(1);
    position_routine(1, 0);
    clear_area(249, 350, 356, 365);
    draw_wave(1);
}

void reverse()
{
    draw_wave(0);
    reverse_samples(smp_wave, length);
    draw_wave(1);
}

void smooth()
{
    draw_wave(0);
    smooth_samples(smp_wave, length);
    draw_wave(1);
}

void clipping()
{
    if (prompt_box_II(200, 350, "Clip Level:", clip_level, 127, 1) != 1)
        return;
    revert_wave();
    draw_wave(0);
    clip_samples(smp_wave, length, clip_level);
    draw_wave(1);
}

// Takes no undo snapshot.
void amplitude()
{
    if (prompt_box_II(200, 350, "Amplification:", amplify_level, 90, -90) != 1)
        return;
    draw_wave(0);
    progress_panel(249, 350, 351, 360, 250);
    amplify_samples(smp_wave, length, amplify_level, progress_bar);
    clear_area(249, 350, 356, 365);
    draw_wave(1);
}

void compress()
{
    progress_panel(250, 350, 350, 360, 250);
    draw_wave(0);
    update_status(0);
    position_routine(0, 0);
    length = static_cast<uint16_t>(compress_samples(smp_wave, length, progress_bar));
    wave_pos = 0;
    update_status(1);
    draw_wave(1);
    clear_area(250, 350, 355, 365);
    position_routine(1, 0);
    fx_meter(0);
    fx_meter(1);
}

void expand()
{
    progress_panel(250, 350, 350, 360, 250);
    draw_wave(0);
    update_status(0);
    position_routine(0, 0);
    length = static_cast<uint16_t>(expand_samples(smp_wave, length, progress_bar));
    update_status(1);
    draw_wave(1);
    clear_area(250, 350, 355, 365);
    position_routine(1, 0);
    fx_meter(0);
    fx_meter(1);
}
