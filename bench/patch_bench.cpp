// "Create Sample" for the longest patch, 24,000 samples, for each patch type
// but Noise (which is paced by its 1 ms pauses, not by arithmetic).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/state/state.h"
#include "synth/engine/patch_engine.h"
#include "synth/engine/patch_state.h"

namespace {

void BM_CreatePatch(benchmark::State& state)
{
    std::vector<uint8_t> store(BLOCK_SIZE);
    smp_wave = store.data();
    synth::reset_patch_settings();
    synth::enter_patch_state();
    synth::math_mode = static_cast<signed char>(state.range(0));
    synth::duration = 200;
    state.SetLabel(synth::math_names[state.range(0)]);
    PatchHooks hooks;
    for (auto _ : state) {
        generate_patch(hooks);
        benchmark::DoNotOptimize(smp_wave[length - 1]);
    }
    state.SetItemsProcessed(state.iterations() * length);
    smp_wave = nullptr;
}

}   // namespace

BENCHMARK(BM_CreatePatch)->DenseRange(0, 8)->Arg(10)->Unit(benchmark::kMicrosecond);
