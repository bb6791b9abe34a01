// The effects zebfx applies, each as the editor's menu command applies it
// to the sample store (core/state/state.h), under the names of the effect table
// (effects/math/effect.h), in its order.
#pragma once
#include <string>
#include <vector>

#include "effects/math/effect.h"

// nullptr when there is none of that name (matched as every name is: see
// name_key in zebfx/nearest_name.h).
const Effect* find_effect(const std::string& name);

// One effect of the command line.
struct EffectStep {
    const Effect* effect = nullptr;
    bool has_value = false;   // a number given; otherwise the dialog's value
    int value = 0;
    std::string file;   // for the effect that takes a file
};

// What the effects of a run share.
struct EffectRun {
    unsigned tick = 0;   // the tick byte a seeded effect seeds the generator from, each time
};

// Applies `steps` in order to the sample in the store. An effect without
// a value takes the value its dialog shows: the dialog's initial value, or
// the one the same effect was last given in this run (the editor keeps it
// for the run). Throws FxError when an effect's file cannot be read.
void apply_effects(const std::vector<EffectStep>& steps, const EffectRun& run);
