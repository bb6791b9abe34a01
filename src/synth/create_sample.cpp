// "Create Sample": the patch replaces the sample, with the main screen's
// scope, status, position bar and sample meter following, and a progress
// box while the samples are computed.
#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "machine/machine.h"
#include "synth/engine/patch_engine.h"
#include "synth/patch_screen.h"
#include "synth/engine/patch_state.h"

using namespace synth;

namespace {

void show_progress(uint16_t done) { gfx::bar(status_x, status_y, progress_bar_right(done, length), status_y + 9); }

signed char tick_byte() { return static_cast<signed char>(mem::peek_byte(0x40, 0x6C)); }
void pause_1ms() { dos::delay(1); }

}   // namespace

void create_sample()
{
    gfx::set_fill_style(gfx::SOLID_FILL, 0);
    gfx::bar(491, 296, 619, 304);
    update_status(0);
    position_routine(0, 0);
    draw_wave(0);
    wave_pos = 0;

    patch_setup();

    gfx::set_fill_style(gfx::SOLID_FILL, 7);
    gfx::bar(491, 296, 491 + length / 510, 304);
    shadow_box(status_x, status_y, status_x + 101, status_y + 10, 5, menu_background, menu_border_color);
    gfx::set_fill_style(gfx::SOLID_FILL, menu_background + 8);

    PatchHooks hooks;
    hooks.progress = show_progress;
    hooks.tick_byte = tick_byte;
    hooks.pause_ms = pause_1ms;
    patch_compute(hooks);

    gfx::set_fill_style(gfx::SOLID_FILL, main_background_color);
    gfx::bar(265, 265, 371, 280);
    draw_wave(1);
    position_routine(1, 0);
    update_status(1);
}
