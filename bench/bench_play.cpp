// What playing a sample costs the program thread, on the scripted host:
// play_sample() of a 5 s, 440 Hz tone at the editor's playback rate, the
// sound stream rendering into a sound card's ring that the benchmark
// drains as a card would (every 20 ms of machine time).
//   host_us_per_machine_second: host CPU time per second of machine time
//     (the program thread's and the drain's: the scripted host runs the
//     time at once, so the waits of a real pace are not in it; the real
//     window's cost, wakeups included, is scripts/play-cost.sh's)
//   ticks: timer ticks of the playback
//   the label: FNV-1a of the frames that went out, the same whatever the
//     machine's speed
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "machine/machine_impl.h"
#include "playback/play.h"

namespace {

double cpu_seconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::vector<uint8_t> tone(BLOCK_SIZE, 128);
int play_dac_mode = 5;
bool played = false;

void play_program()
{
    const int timer = 100;   // the editor's playback rate (11,932 Hz)
    const double rate = 1193182.0 / timer;
    const unsigned n = static_cast<unsigned>(5 * rate);
    for (unsigned i = 0; i < n; ++i)
        tone[i] = static_cast<uint8_t>(std::lround(128 + 100 * std::sin(2 * M_PI * 440 * i / rate)));
    smp_wave = tone.data();
    length = static_cast<uint16_t>(n);
    step_rate = 1;
    timer_speed = timer;
    dac_mode = play_dac_mode;
    sb_port = 0x220;
    lpt1 = 0x378;
    lpt2 = 0x278;
    gfx::init_graph();
    play_sample();
    played = true;
    for (;;) mouse::status();
}

void BM_PlayMachineSecond(benchmark::State& state)
{
    play_dac_mode = static_cast<int>(state.range(0));
    double per_second_us = 0, ticks = 0;
    uint32_t hash = 2166136261u;
    for (auto _ : state) {
        reset_state();
        played = false;
        ScriptHost host;
        AudioRing ring;
        host.machine().sound.attach(&ring);
        std::vector<int16_t> frames(2 * AudioRing::kCapacity);
        const uint64_t ticks0 = host.machine().ticks.ticks();
        const double c0 = cpu_seconds(), t0 = host.now();
        host.start(play_program);
        while (!played && host.now() - t0 < 10) {
            host.wait(0.02);
            const int n = static_cast<int>(ring.written() - ring.consumed());
            ring.pull(frames.data(), n);
            for (int i = 0; i < 2 * n; ++i)
                for (int b = 0; b < 2; ++b)
                    hash = (hash ^ static_cast<uint8_t>(static_cast<uint16_t>(frames[i]) >> (8 * b))) * 16777619u;
        }
        per_second_us = 1e6 * (cpu_seconds() - c0) / (host.now() - t0);
        ticks = double(host.machine().ticks.ticks() - ticks0);
        host.machine().sound.attach(nullptr);
    }
    state.counters["host_us_per_machine_second"] = per_second_us;
    state.counters["ticks"] = ticks;
    char label[32];
    std::snprintf(label, sizeof label, "sound %08x", hash);
    state.SetLabel(label);
}
// The Sound Blaster, a DAC on LPT1, a stereo DAC on LPT1, a DAC on each port.
BENCHMARK(BM_PlayMachineSecond)->Arg(5)->Arg(0)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

}   // namespace
