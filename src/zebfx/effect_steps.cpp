#include "zebfx/effect_steps.h"

#include <map>

#include "core/state.h"
#include "effects/sample_effects.h"
#include "effects/store_effects.h"
#include "files/load_rules.h"
#include "machine/dos/random.h"
#include "zebfx/host_files.h"
#include "zebfx/nearest_name.h"

namespace {

Random noise_random;
int next_random() { return noise_random.rand(); }

// The mixer (effects/mixer.cpp): the file as loading reads it, a raw one
// byte for byte as stored, laid over the sample.
void mix(const std::string& name)
{
    const SampleRead read = read_input(name, ReadRules::mix, length);
    mix_samples(smp_wave, length, read.samples.data(), read.samples.size());
}

}   // namespace

const std::vector<FxEffect>& fx_effects()
{
    static const std::vector<FxEffect> all = [] {
        std::vector<FxEffect> list;
        for (const EffectDescription* d : effect_descriptions) list.push_back({d->name, d, false});
        list.push_back({"mix", nullptr, true});
        return list;
    }();
    return all;
}

const FxEffect* find_effect(const std::string& name)
{
    for (const FxEffect& e : fx_effects())
        if (same_name(name, e.name)) return &e;
    return nullptr;
}

void apply_effects(const std::vector<EffectStep>& steps, const EffectRun& run)
{
    std::map<const EffectDescription*, int> shown;   // each dialog's value in this run
    for (const EffectStep& step : steps) {
        const EffectDescription* d = step.effect->description;
        if (d == nullptr) {
            mix(step.file);
            continue;
        }
        auto it = shown.try_emplace(d, d->dialog.initial).first;
        if (step.has_value) it->second = step.value;
        // Each Noise seeds the generator again, as the editor's does from the tick byte.
        if (d == &noise_effect) noise_random.srand(noise_seed(static_cast<uint8_t>(run.noise_seed)));
        apply_effect(*d, it->second, nullptr, next_random);
    }
}
