#include "zebfx/effect_steps.h"

#include <map>

#include "core/state/state.h"
#include "files/forms/load_rules.h"
#include "machine/dos/random.h"
#include "zebfx/host_files.h"
#include "zebfx/nearest_name.h"

namespace {
Random seeded_random;
int next_random() { return seeded_random.rand(); }
}   // namespace

const Effect* find_effect(const std::string& name)
{
    for (const Effect* e : effect_table())
        if (same_name(name, e->name)) return e;
    return nullptr;
}

void apply_effects(const std::vector<EffectStep>& steps, const EffectRun& run)
{
    std::map<const Effect*, int> shown;   // each dialog's value in this run
    for (const EffectStep& step : steps) {
        const Effect& e = *step.effect;
        EffectInput in{.random = next_random};
        // The file as the editor's command reads it: as loading reads it, a
        // raw one byte for byte as stored.
        SampleRead read;
        if (e.takes_file) {
            read = read_input(step.file, ReadRules::mixer, length);
            in.bytes = read.samples.data();
            in.count = read.samples.size();
        }
        if (e.asks()) {
            auto it = shown.try_emplace(&e, e.dialog.initial).first;
            if (step.has_value) it->second = step.value;
            in.value = it->second;
        }
        // Seeded again each time, as the editor seeds from the tick byte.
        if (e.seeded) seeded_random.srand(tick_seed(static_cast<uint8_t>(run.tick)));
        SampleStore store = sample_store();
        e.apply(store, in);
    }
}
