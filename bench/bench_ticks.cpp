// Tick rate of the timer as the program programs it for playback, over 5 s
// of real time, and whether the sound stream had a gap meanwhile.
//
// Counters: tick_rate (ticks per host second, the slope of a line fitted
// through the tick count sampled every 10 ms), expected (1,193,182 /
// divisor), error_pct, gaps (times the stream would have broken off: a
// tick batch more than 20 ms late, or an audio block that took longer to
// render than it lasts), worst_late_ms (thread), worst_render_pct (sound
// card: the slowest block's render time, in per cent of its duration).
//
// Driver "thread" is the stand-in used without a sound card; "sound_card"
// runs the ticks from the SDL audio callback and is skipped where no sound
// card opens. Built into zeb_bench; on its own, against the devices only:
//   g++ -std=c++20 -O2 -DZEB_BENCH_STANDALONE -Isrc bench/bench_ticks.cpp
//       src/machine/devices/*.cpp src/machine/clock.cpp src/machine/host/sdl_audio.cpp
//       -lbenchmark -lSDL2 -lpthread -o bench_ticks && ./bench_ticks
// (one command line)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "machine/clock.h"
#include "machine/devices/interrupts.h"
#include "machine/devices/parallel_port.h"
#include "machine/devices/port_bus.h"
#include "machine/devices/sound_blaster.h"
#include "machine/devices/system_port.h"
#include "machine/devices/tick_engine.h"
#include "machine/devices/timer_chip.h"
#include "machine/host/sdl_audio.h"

namespace {

struct Devices {
    Clock clock{1.0};
    PortBus bus;
    Interrupts interrupts{false, false};
    TimerChip timer{bus};
    SystemPort port61{bus};
    ParallelPort lpt1{bus, ParallelPort::kLpt1};
    ParallelPort lpt2{bus, ParallelPort::kLpt2};
    SoundBlaster sound_blaster{bus, 0x220};
    TickEngine ticks{clock, interrupts, timer, lpt1, lpt2, sound_blaster};
    ~Devices() { ticks.stop(); }
};

// A playback routine's work per tick: the mono DAC sequence on LPT1.
PortBus* bus = nullptr;
unsigned position = 0;
void play_tick()
{
    uint8_t level = static_cast<uint8_t>(128 + 100 * std::sin(position++ * 0.05));
    bus->out(0x37A, 0);
    bus->out(0x378, level);
    bus->out(0x37A, 3);
}

double host_seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Least-squares slope of ticks over time.
double slope(const std::vector<double>& t, const std::vector<double>& n)
{
    double mt = 0, mn = 0;
    for (size_t i = 0; i < t.size(); ++i) mt += t[i], mn += n[i];
    mt /= t.size();
    mn /= n.size();
    double num = 0, den = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        num += (t[i] - mt) * (n[i] - mn);
        den += (t[i] - mt) * (t[i] - mt);
    }
    return num / den;
}

void measure(benchmark::State& state, bool sound_card)
{
    const uint16_t divisor = static_cast<uint16_t>(state.range(0));
    for (auto _ : state) {
        Devices d;
        bus = &d.bus;
        SdlAudio audio(d.ticks);
        if (sound_card) {
            if (!audio.open()) {
                state.SkipWithError(("no sound card: " + audio.error()).c_str());
                return;
            }
        } else {
            d.ticks.start_thread();
        }
        d.bus.out(0x43, 0x34);
        d.bus.out(0x40, divisor & 0xFF);
        d.bus.out(0x40, divisor >> 8);
        d.interrupts.disable();
        d.interrupts.set(0x1C, play_tick);
        d.interrupts.enable();
        // Settle; a sound card also until a second of sound has gone out
        // (some devices take little for a while after opening).
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (double t0 = host_seconds(); sound_card && host_seconds() - t0 < 10;) {
            if (d.ticks.stats().frames >= uint64_t(TickEngine::kAudioRate)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        d.ticks.reset_stats();

        std::vector<double> t, n;
        double start = host_seconds();
        while (host_seconds() - start < 5.0) {
            t.push_back(host_seconds() - start);
            n.push_back(double(d.ticks.ticks()));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        TickEngine::Stats stats = d.ticks.stats();
        audio.close();
        d.ticks.stop();

        double rate = slope(t, n);
        double expected = double(TimerChip::kInputHz) / divisor;
        state.counters["tick_rate"] = rate;
        state.counters["expected"] = expected;
        state.counters["error_pct"] = 100.0 * (rate - expected) / expected;
        state.counters["gaps"] = double(stats.gaps);
        state.counters["worst_late_ms"] = 1000.0 * stats.worst_late;
        state.counters["worst_render_pct"] = 100.0 * stats.worst_render;
    }
}

void BM_TickRate_Thread(benchmark::State& state) { measure(state, false); }
void BM_TickRate_SoundCard(benchmark::State& state) { measure(state, true); }

}  // namespace

BENCHMARK(BM_TickRate_Thread)->Arg(100)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TickRate_SoundCard)->Arg(100)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

#ifdef ZEB_BENCH_STANDALONE
BENCHMARK_MAIN();
#endif
