// What playing a sample costs the program thread, on the scripted host:
// play_sample() of a 5 s, 440 Hz tone at the editor's playback rate, the
// sound stream rendering into a sound card's ring that the benchmark
// drains as a card would (every 20 ms of machine time).
//   program_us_per_machine_second: the program thread's CPU time in
//     play_sample() per second of machine time (the scripted host runs
//     the time at once, so the waits of a real pace are not in it; the
//     real window's cost, wakeups included, is scripts/play-cost.sh's)
//   ticks: timer ticks of the playback
//   the label: FNV-1a of the frames that went out, the same whatever the
//     machine's speed
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "machine/machine_impl.h"
#include "playback/play.h"

namespace {

double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::vector<uint8_t> tone(BLOCK_SIZE, 128);
int play_dac_mode = 5;
bool played = false;
double play_cpu = 0, play_machine = 0;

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
    const double c0 = thread_cpu_seconds(), m0 = the_machine().clock.now();
    play_sample();
    play_cpu = thread_cpu_seconds() - c0;
    play_machine = the_machine().clock.now() - m0;
    played = true;
    for (;;) mouse::status();
}

void BM_PlayMachineSecond(benchmark::State& state)
{
    play_dac_mode = static_cast<int>(state.range(0));
    double ticks = 0;
    uint32_t hash = 2166136261u;
    for (auto _ : state) {
        reset_state();
        played = false;
        ScriptHost host;
        AudioRing ring;
        host.machine().sound.attach(&ring);
        std::vector<int16_t> frames(2 * AudioRing::kCapacity);
        const uint64_t ticks0 = host.machine().ticks.ticks();
        const double t0 = host.now();
        host.start(play_program);
        while (!played && host.now() - t0 < 10) {
            host.wait(0.02);
            const int n = static_cast<int>(ring.written() - ring.consumed());
            ring.pull(frames.data(), n);
            for (int i = 0; i < 2 * n; ++i)
                for (int b = 0; b < 2; ++b)
                    hash = (hash ^ static_cast<uint8_t>(static_cast<uint16_t>(frames[i]) >> (8 * b))) * 16777619u;
        }
        ticks = double(host.machine().ticks.ticks() - ticks0);
        host.machine().sound.attach(nullptr);
    }
    state.counters["program_us_per_machine_second"] = 1e6 * play_cpu / play_machine;
    state.counters["ticks"] = ticks;
    char label[32];
    std::snprintf(label, sizeof label, "sound %08x", hash);
    state.SetLabel(label);
}
// The Sound Blaster, a DAC on LPT1, a stereo DAC on LPT1, a DAC on each port.
BENCHMARK(BM_PlayMachineSecond)->Arg(5)->Arg(0)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

}   // namespace
