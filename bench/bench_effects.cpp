// Every effect's arithmetic on a sample of 65,530 samples (the longest a
// load gives). Effects that change the length start from a sample that ends
// at 65,530 or starts there; the input is laid anew before each run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/math/sample_effects.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace {
// Five short of the 65,535-byte buffers that run() hands out, so an effect called with this length
// leaves the last five bytes outside its sample.
constexpr unsigned kLength = 65530;

// A speech-like test wave: two sines and a little hash, around 128.
std::vector<uint8_t> test_wave()
{
    std::vector<uint8_t> w(65535);
    // The fixed seed and the wrapping 32-bit arithmetic give the same wave in every process, so
    // timings of different runs compare.
    uint32_t hash = 12345;
    for (unsigned i = 0; i < w.size(); ++i) {
        hash = hash * 1103515245u + 12345u;
        // The hash term runs from -4 to 4, so v stays within 128 ± (70 + 30 + 4), that is 24 to
        // 232. The clamp below takes effect only if these amplitudes are raised; it matters then
        // because converting an out-of-range double to uint8_t is undefined.
        const double v =
            128 + 70 * std::sin(i * 0.031) + 30 * std::sin(i * 0.173) + static_cast<int>((hash >> 16) % 9) - 4;
        w[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return w;
}

const std::vector<uint8_t>& input()
{
    // Built once, on the first call. That call comes from run() while the timer is paused, so
    // building the wave is not timed.
    static const std::vector<uint8_t> w = test_wave();
    return w;
}

// Noise draws from the run-time generator of a machine switched on for it.
int machine_rand() { return rt::rand(); }
void switch_on_a_machine()
{
    static Machine machine{MachineConfig{}};
    switch_on(&machine);
    // 0xB7 as a signed char is -73, which becomes 4,294,967,223 as unsigned. Each call seeds
    // again, so every run of the benchmark starts from the same seed; iterations within one run
    // carry the sequence on.
    rt::srand(static_cast<unsigned>(static_cast<signed char>(0xB7)));
}

// Times effect(wave, scratch) alone, both buffers 65,535 bytes. The scratch buffer is not reset
// between iterations: an effect that needs certain contents there must write them itself, and that
// writing is timed.
template <typename Effect>
void run(benchmark::State& state, Effect effect)
{
    std::vector<uint8_t> wave(65535);
    std::vector<uint8_t> scratch(65535);
    for (auto _ : state) {
        state.PauseTiming();
        // Effects work in place, so without this copy the second iteration would process the
        // output of the first.
        std::memcpy(wave.data(), input().data(), wave.size());
        state.ResumeTiming();
        effect(wave.data(), scratch.data());
        // Together with the clobber this makes the compiler treat the written samples as read, so
        // it cannot drop the effect's stores.
        benchmark::DoNotOptimize(wave.data());
        benchmark::ClobberMemory();
    }
}
}   // namespace

static void BM_Echo(benchmark::State& s)
{
    // 64,330 samples with a delay of 1,200 give 65,530.
    run(s, [](uint8_t* w, uint8_t* copy) {
        // Inside the timed part, so the figure is for the copy and the echo together.
        std::memcpy(copy, w, kLength - 1200);
        echo_samples(w, copy, kLength - 1200, echo_delay(10, 12000), nullptr);
    });
}
static void BM_Reverse(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t*) { reverse_samples(w, kLength); });
}
static void BM_Smooth(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t*) { smooth_samples(w, kLength); });
}
static void BM_Clipping(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t*) { clip_samples(w, kLength, 64); });
}
static void BM_Amplitude(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t*) { amplify_samples(w, kLength, 10, nullptr); });
}
static void BM_Compress(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t*) { compress_samples(w, kLength, nullptr); });
}
static void BM_Expand(benchmark::State& s)
{
    // Starts from 32,765 samples, so that twice as many come to 65,530 and still fit the buffer.
    run(s, [](uint8_t* w, uint8_t*) { expand_samples(w, kLength / 2, nullptr); });
}
static void BM_Chorus(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t* copy) { chorus_samples(w, copy, kLength, 25, nullptr); });
}
static void BM_Noise(benchmark::State& s)
{
    // Must come before run(), since machine_rand needs a switched-on machine; here it also stays
    // out of the timing.
    switch_on_a_machine();
    run(s, [](uint8_t* w, uint8_t*) { noise_samples(w, kLength, machine_rand); });
}
static void BM_Flange(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t* copy) { flange_samples(w, copy, kLength, 25, nullptr); });
}
static void BM_FlangeSlower(benchmark::State& s)
{
    // Differs from BM_Flange only in passing -99 instead of 25, so the two times compare directly.
    run(s, [](uint8_t* w, uint8_t* copy) { flange_samples(w, copy, kLength, -99, nullptr); });
}
static void BM_Limiter(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t*) { limit_samples(w, kLength, 15, nullptr); });
}
static void BM_Distortion(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t*) { distort_samples(w, kLength, 3); });
}
static void BM_FadeOut(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t*) { fade_samples(w, kLength, 0, nullptr); });
}
static void BM_Slewer(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t*) { slew_samples(w, kLength, nullptr); });
}
static void BM_Mix(benchmark::State& s)
{
    run(s, [](uint8_t* w, uint8_t* bytes) {
        // The second sample is a constant 90, laid anew in every iteration and timed along with
        // the mixing.
        std::memset(bytes, 90, kLength);
        mix_samples(w, kLength, bytes, kLength);
    });
}

BENCHMARK(BM_Echo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reverse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Smooth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Clipping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Amplitude)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Expand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chorus)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Noise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlangeSlower)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Limiter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Distortion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FadeOut)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Slewer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix)->Unit(benchmark::kMicrosecond);
