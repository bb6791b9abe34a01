#include "effects/fx_effects.h"

#include <cstring>

#include "core/effect_parameters.h"
#include "core/state.h"
#include "effects/effect_command.h"
#include "effects/effect_descriptions.h"
#include "effects/progress_box.h"
#include "effects/prompt_box.h"
#include "effects/store_effects.h"

namespace {
// Chorus's panel has a row for each of its five voices.
constexpr ProgressPanel chorus_panel{250, 350, 5, 251};
}   // namespace

void chorus()
{
    if (!ask_value(chorus_effect, chorus_level)) return;
    run_effect({.snapshot = true, .panel = chorus_panel},
               [] { apply_effect(chorus_effect, chorus_level, progress_bar, nullptr); });
}

void echo()
{
    // Echo's copy is taken before its dialog, so that it is there even after
    // QUIT; apply_effect takes it again, from the same unchanged sample.
    std::memcpy(undo_wave, smp_wave, length);
    if (!ask_value(echo_effect, echo_time)) return;
    clear_area(205, 340, 416, 385);
    run_effect({.snapshot = true, .resizes = true, .panel = narrow_panel},
               [] { apply_effect(echo_effect, echo_time, progress_bar, nullptr); });
}

void reverse()
{
    run_effect({}, [] { apply_effect(reverse_effect, 0, nullptr, nullptr); });
}

void smooth()
{
    run_effect({}, [] { apply_effect(smooth_effect, 0, nullptr, nullptr); });
}

void clipping()
{
    if (!ask_value(clipping_effect, clip_level)) return;
    run_effect({.snapshot = true}, [] { apply_effect(clipping_effect, clip_level, nullptr, nullptr); });
}

// Takes no undo snapshot.
void amplitude()
{
    if (!ask_value(amplitude_effect, amplify_level)) return;
    run_effect({.panel = narrow_panel}, [] { apply_effect(amplitude_effect, amplify_level, progress_bar, nullptr); });
}

void compress()
{
    run_effect({.resizes = true, .panel = wide_panel}, [] { apply_effect(compress_effect, 0, progress_bar, nullptr); });
}

void expand()
{
    run_effect({.resizes = true, .panel = wide_panel}, [] { apply_effect(expand_effect, 0, progress_bar, nullptr); });
}
