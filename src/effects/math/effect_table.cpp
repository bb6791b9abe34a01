#include <iterator>

#include "effects/math/effect.h"

// Each defined in its own file of this folder. A new effect is declared
// here and takes its place in the table below: its menu shows it there.
extern const Effect chorus_effect, echo_effect, reverse_effect, smooth_effect, clipping_effect, amplitude_effect,
    compress_effect, expand_effect;
extern const Effect noise_effect, flange_effect, limiter_effect, distortion_effect, fadeout_effect, slewer_effect;

namespace {
constexpr const Effect* table[] = {
    // The FX menu.
    &chorus_effect,
    &echo_effect,
    &reverse_effect,
    &smooth_effect,
    &clipping_effect,
    &amplitude_effect,
    &compress_effect,
    &expand_effect,
    // The More FX menu.
    &noise_effect,
    &flange_effect,
    &limiter_effect,
    &distortion_effect,
    &fadeout_effect,
    &slewer_effect,
    // The edit menu.
    &mixer_effect,
};

// The values hold their initial values before main runs, as in a fresh program.
struct InitialValues {
    InitialValues() { reset_effect_values(); }
} initial_values;
}   // namespace

std::span<const Effect* const> effect_table() { return table; }

const Effect* effect_named(std::string_view name)
{
    for (const Effect* e : table)
        if (name == e->name) return e;
    return nullptr;
}

void reset_effect_values()
{
    for (const Effect* e : table)
        if (e->asks()) *e->value = e->dialog.initial;
}

unsigned tick_seed(uint8_t tick) { return static_cast<unsigned>(static_cast<int>(static_cast<signed char>(tick))); }
