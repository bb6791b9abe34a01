// The envelope preview in the 100 x 100 box: presets at half scale from
// their percent tables, the user pattern column by column.
#include "core/state/state.h"
#include "machine/machine.h"
#include "synth/envelope.h"
#include "synth/engine/patch_state.h"

using namespace synth;

namespace {

void start_preview()
{
    gfx::set_fill_style(gfx::SOLID_FILL, 0);
    gfx::bar(501, 351, 601, 451);
    gfx::set_color(wave_color);
    y = 451.0f;
    x = 501.0f;
    gfx::move_to(501, 451);
}

void preset_segment()
{
    change = change_at[change_ptr + 1] - change_at[change_ptr];
    amp_rate = static_cast<float>(static_cast<double>(level[change_ptr]) / change / 2.0);
}

void draw_user_pattern()
{
    gfx::move_to(501, 451);
    env_y = 0;
    for (int k = 0; k < 100; ++k) {
        env_y += level_prog[k];
        gfx::line_to(502 + k, 451 - env_y);
    }
}

}   // namespace

// A level change of 100 is drawn as 50 pixels.
void preview_preset()
{
    start_preview();
    preset_segment();
    change_point = static_cast<uint16_t>(change);
    do {
        x = static_cast<float>(x + 1.0);
        if (x - 502.0 >= change_point) {
            ++change_ptr;
            preset_segment();
            change_point = static_cast<uint16_t>(change_point + change);
        }
        y = static_cast<float>(y - amp_rate);
        gfx::line_to(static_cast<int>(x), static_cast<int>(y));
    } while (x < 600.0f);
}

void preview_user()
{
    start_preview();
    draw_user_pattern();
}

void initial_preview()
{
    change_ptr = 0;
    orig_change_ptr = change_ptr;
    preview_preset();
    change_ptr = orig_change_ptr;
}

void preview_refresh()
{
    if (envl == old_envl) return;
    change_ptr += envl > old_envl ? PRESET_POINTS : -PRESET_POINTS;
    old_envl = envl;
    orig_change_ptr = change_ptr;
    if (envl == USER_PATTERN)
        preview_user();
    else
        preview_preset();
    change_ptr = orig_change_ptr;
}

// Redraws the user pattern over the box without clearing it first.
void redraw_user_pattern()
{
    gfx::set_write_mode(gfx::COPY_PUT);
    gfx::set_color(wave_color);
    draw_user_pattern();
}
