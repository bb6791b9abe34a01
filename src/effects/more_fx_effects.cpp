/*
 * Pairs each effect with its frame: the dialog, if there is one, comes first, and QUIT there
 * returns before any sample is touched. The lambdas capture nothing, because run_effect takes a
 * plain function pointer, so they read their values from shared variables.
 */
#include "effects/more_fx_effects.h"

#include "core/effect_parameters.h"
#include "core/menus.h"
#include "effects/effect_command.h"
#include "effects/effect_descriptions.h"
#include "effects/progress_box.h"
#include "effects/prompt_box.h"
#include "effects/store_effects.h"
#include "machine/machine.h"

void noise()
{
    // The menu repeats an item while the button is held; waiting here gives one dose of noise per
    // click.
    wait_for_release();
    run_effect({.snapshot = true}, [] {
        // Seeded from the BIOS tick byte as the effect starts.
        rt::srand(noise_seed(mem::peek_byte(0x40, 0x6C)));
        apply_effect(noise_effect, 0, nullptr, rt::rand);
    });
}

void flange()
{
    wait_for_release();
    // A flange of 0 changes nothing and takes no snapshot.
    if (ask_value(flange_effect, flange_amount) && flange_amount != 0) {
        // A positive amount shortens the sample: 25 skips one in 75, so 7,500 samples become
        // 7,400. A negative amount keeps the length.
        run_effect({.snapshot = true, .resizes = true, .panel = wide_panel},
                   [] { apply_effect(flange_effect, flange_amount, progress_bar, nullptr); });
    }
    // Reached after QUIT and after an amount of 0 as well.
    clear_area(250, 350, 405, 375);
    fx_meter(0);
    fx_meter(1);
}

void limiter()
{
    wait_for_release();
    if (!ask_value(limiter_effect, limit_level)) return;
    run_effect({.snapshot = true, .panel = wide_panel},
               [] { apply_effect(limiter_effect, limit_level, progress_bar, nullptr); });
}

void distort()
{
    if (!ask_value(distortion_effect, distort_step)) return;
    run_effect({.snapshot = true}, [] { apply_effect(distortion_effect, distort_step, nullptr, nullptr); });
}

void fade_out()
{
    if (!ask_value(fadeout_effect, fade_point)) return;
    run_effect({.snapshot = true, .panel = narrow_panel},
               [] { apply_effect(fadeout_effect, fade_point, progress_bar, nullptr); });
}

void tester()
{
    run_effect({.snapshot = true, .panel = narrow_panel},
               [] { apply_effect(slewer_effect, 0, progress_bar, nullptr); });
}
