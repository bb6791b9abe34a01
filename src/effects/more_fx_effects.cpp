#include "effects/more_fx_effects.h"

#include "core/effect_parameters.h"
#include "core/menus.h"
#include "core/state.h"
#include "effects/effect_command.h"
#include "effects/effect_descriptions.h"
#include "effects/progress_box.h"
#include "effects/prompt_box.h"
#include "effects/sample_effects.h"
#include "machine/machine.h"

namespace {
int next_random() { return rt::rand(); }
}   // namespace

void noise()
{
    wait_for_release();
    run_effect({.snapshot = true}, [] {
        // Seeded from the low byte of the BIOS tick count, taken as signed.
        const signed char tick = static_cast<signed char>(mem::peek_byte(0x40, 0x6C));
        rt::srand(static_cast<unsigned>(static_cast<int>(tick)));
        noise_samples(smp_wave, length, next_random);
    });
}

void flange()
{
    wait_for_release();
    if (ask_value(flange_effect, flange_amount) && flange_amount != 0) {
        run_effect({.snapshot = true, .resizes = true, .panel = wide_panel}, [] {
            length =
                static_cast<uint16_t>(flange_samples(smp_wave, temp_buffer_1, length, flange_amount, progress_bar));
        });
    }
    clear_area(250, 350, 405, 375);
    fx_meter(0);
    fx_meter(1);
}

void limiter()
{
    wait_for_release();
    if (!ask_value(limiter_effect, limit_level)) return;
    run_effect({.snapshot = true, .panel = wide_panel},
               [] { limit_samples(smp_wave, length, limit_level, progress_bar); });
}

void distort()
{
    if (!ask_value(distortion_effect, distort_step)) return;
    run_effect({.snapshot = true}, [] { distort_samples(smp_wave, length, distort_step); });
}

void fade_out()
{
    if (!ask_value(fadeout_effect, fade_point)) return;
    run_effect({.snapshot = true, .panel = narrow_panel},
               [] { fade_samples(smp_wave, length, fade_point, progress_bar); });
}

void tester()
{
    run_effect({.snapshot = true, .panel = narrow_panel}, [] { slew_samples(smp_wave, length, progress_bar); });
}
