// Drawing the scope: draw_wave(1) in the whole-sample view of a full
// 65,535-sample block (one line segment per sample) and in the window view
// (640 segments), on a switched-on machine. A frame at 60 Hz is 16.7 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/screen.h"
#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"

namespace {
void draw_scope(benchmark::State& state, int view)
{
    ScriptHost host(test_config());
    std::vector<uint8_t> wave(BLOCK_SIZE);
    std::vector<uint8_t> pointer;
    reset_state();
    gfx::init_graph();
    for (unsigned s = 0; s < BLOCK_SIZE; ++s)
        wave[s] = static_cast<uint8_t>(128 + 100 * ((s / 40) % 2 ? 1 : -1) * ((s % 40) / 40.0));
    smp_wave = wave.data();
    pointer.resize(gfx::image_size(0, 0, 21, 8));
    save_pic = pointer.data();
    display();
    length = 65535;
    wave_pos = view == 1 ? 0 : 30000;
    zoomed = view;
    for (auto _ : state) draw_wave(1);
    state.SetLabel(view == 1 ? "whole-sample view, 65,535 samples" : "window view, 640 samples");
    smp_wave = nullptr;
    save_pic = nullptr;
}
}   // namespace

BENCHMARK_CAPTURE(draw_scope, whole_view, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(draw_scope, window_view, 0)->Unit(benchmark::kMicrosecond);
