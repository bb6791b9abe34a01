// The effects zebfx applies, each as the editor's menu command applies it
// to the sample store (core/state.h): the FX and More FX menus under the
// names of their descriptions, and the mixer as "mix".
#pragma once
#include <string>
#include <vector>

#include "effects/effect_descriptions.h"

struct FxEffect {
    const char* name;
    const EffectDescription* description;   // nullptr for the mixer
    bool takes_file;                        // mix=FILE
};

// In the order of the menus, the mixer last.
const std::vector<FxEffect>& fx_effects();
// nullptr when there is none of that name (matched as every name is: see
// name_key in zebfx/nearest_name.h).
const FxEffect* find_effect(const std::string& name);

// One effect of the command line.
struct EffectStep {
    const FxEffect* effect = nullptr;
    bool has_value = false;   // a number given; otherwise the dialog's value
    int value = 0;
    std::string file;   // mix
};

// What the effects of a run share.
struct EffectRun {
    unsigned noise_seed = 0;   // the tick byte each Noise seeds the generator from
};

// Applies `steps` in order to the sample in the store. An effect without
// a value takes the value its dialog shows: the dialog's initial value, or
// the one the same effect was last given in this run (the editor keeps it
// for the run). Throws FxError when the mixer's file cannot be read.
void apply_effects(const std::vector<EffectStep>& steps, const EffectRun& run);
