#include "effects/fx_effects.h"

#include <cstring>

#include "core/effect_parameters.h"
#include "core/state.h"
#include "effects/effect_command.h"
#include "effects/effect_descriptions.h"
#include "effects/progress_box.h"
#include "effects/prompt_box.h"
#include "effects/sample_effects.h"

namespace {
// Chorus's panel has a row for each of its five voices.
constexpr ProgressPanel chorus_panel{250, 350, 5, 251};
}   // namespace

void chorus()
{
    if (!ask_value(chorus_effect, chorus_level)) return;
    run_effect({.snapshot = true, .panel = chorus_panel},
               [] { chorus_samples(smp_wave, temp_buffer_1, length, chorus_level, progress_bar); });
}

void echo()
{
    std::memcpy(undo_wave, smp_wave, length);
    if (!ask_value(echo_effect, echo_time)) return;
    clear_area(205, 340, 416, 385);
    run_effect({.snapshot = true, .resizes = true, .panel = narrow_panel}, [] {
        const unsigned delay = echo_delay(echo_time, play_speed);
        length = static_cast<uint16_t>(echo_samples(smp_wave, undo_wave, length, delay, progress_bar));
    });
}

void reverse()
{
    run_effect({}, [] { reverse_samples(smp_wave, length); });
}

void smooth()
{
    run_effect({}, [] { smooth_samples(smp_wave, length); });
}

void clipping()
{
    if (!ask_value(clipping_effect, clip_level)) return;
    run_effect({.snapshot = true}, [] { clip_samples(smp_wave, length, clip_level); });
}

// Takes no undo snapshot.
void amplitude()
{
    if (!ask_value(amplitude_effect, amplify_level)) return;
    run_effect({.panel = narrow_panel}, [] { amplify_samples(smp_wave, length, amplify_level, progress_bar); });
}

void compress()
{
    run_effect({.resizes = true, .panel = wide_panel}, [] {
        length = static_cast<uint16_t>(compress_samples(smp_wave, length, progress_bar));
        wave_pos = 0;
    });
}

void expand()
{
    run_effect({.resizes = true, .panel = wide_panel},
               [] { length = static_cast<uint16_t>(expand_samples(smp_wave, length, progress_bar)); });
}
