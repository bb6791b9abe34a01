// Tick rate of the timer as the program programs it for playback, over 5 s
// of machine time, against the sound card's clock and against the host's.
//
// A program on the machine's program thread loads the divisor, counts the
// calls of its vector 1Ch handler and waits 5 s (dos::delay). Counters:
//   ticks           handler calls in the wait
//   expected        1,193,182 / divisor a second
//   card_rate       ticks per second of the frames the timeline gave the
//                   sound card's ring (48,000 a second): the card's clock
//   card_error_pct  its distance from `expected`
//   host_rate       ticks per host second (shows drift against the host)
//   dropouts, bridged, overflowed, lead_mean_ms, lead_worst_ms: the ring's
//                   figures (overflowed: frames dropped while the card had
//                   stalled; the measurement counts only when it is 0)
// "sound_card" needs a sound card (SDL_AUDIODRIVER=pulseaudio with a
// server, or disk); without one it is skipped. "host_clock" keeps time by
// the host clock, as the machine does without a card.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "machine/halt.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace {

std::atomic<uint64_t> handler_ticks{0};
void count_tick() { handler_ticks.fetch_add(1, std::memory_order_relaxed); }
uint16_t bench_divisor = 100;

// On the program thread; `mark` runs right before and after the wait.
template <typename Mark>
void wait_five_seconds(AudioRing* ring, Mark mark)
{
    // A sound server may take a while to start a new stream; until it does
    // the host clock stands in for the card. Measure from when the card
    // has taken a steady 100 ms a time, three times running.
    for (int steady = 0, tries = 0; ring && steady < 3 && tries < 100; ++tries) {
        const uint64_t before = ring->position();
        dos::delay(100);
        steady = ring->position() - before >= AudioRing::kRate / 10 * 9 / 10 ? steady + 1 : 0;
    }
    outportb(0x43, 0x34);
    outportb(0x40, static_cast<uint8_t>(bench_divisor & 0xFF));
    outportb(0x40, static_cast<uint8_t>(bench_divisor >> 8));
    Vector old = getvect(0x1C);
    disable();
    setvect(0x1C, count_tick);
    enable();
    mark(0);
    dos::delay(5000);
    mark(1);
    disable();
    setvect(0x1C, old);
    enable();
}

void measure(benchmark::State& state, bool card)
{
    bench_divisor = static_cast<uint16_t>(state.range(0));
    for (auto _ : state) {
        Machine machine{MachineConfig{}};
        switch_on(&machine);
        machine.start_sound(card);
        AudioRing* ring = machine.sound_ring();
        if (card && !ring) {
            switch_on(nullptr);
            state.SkipWithError("no sound card");
            return;
        }
        handler_ticks = 0;
        uint64_t frames[2] = {0, 0}, ticks[2] = {0, 0};
        std::chrono::steady_clock::time_point at[2];
        std::thread cpu([&] {
            try {
                wait_five_seconds(ring, [&](int i) {
                    frames[i] = ring ? ring->producer_position() : 0;   // silence the card made up included
                    ticks[i] = handler_ticks.load();
                    at[i] = std::chrono::steady_clock::now();
                    if (i == 0 && ring) ring->reset_stats();
                });
            } catch (const MachineHalt&) {
            }
        });
        cpu.join();
        double host = std::chrono::duration<double>(at[1] - at[0]).count();
        AudioRing::Stats rs = ring ? ring->stats() : AudioRing::Stats{};
        machine.stop_sound();
        switch_on(nullptr);

        const double n = double(ticks[1] - ticks[0]);
        const double expected = double(Clock::kHz) / bench_divisor;
        state.counters["ticks"] = n;
        state.counters["expected"] = expected;
        state.counters["host_rate"] = n / host;
        if (ring) {
            double seconds = double(frames[1] - frames[0]) / AudioRing::kRate;
            double rate = n / seconds;
            state.counters["card_rate"] = rate;
            state.counters["card_error_pct"] = 100.0 * (rate - expected) / expected;
            state.counters["dropouts"] = double(rs.dropouts);
            state.counters["bridged"] = double(rs.bridged);
            state.counters["overflowed"] = double(rs.overflowed);
            state.counters["lead_mean_ms"] = rs.lead_mean_ms;
            state.counters["lead_worst_ms"] = rs.lead_worst_ms;
        }
    }
}

void BM_TickRate_HostClock(benchmark::State& state) { measure(state, false); }
void BM_TickRate_SoundCard(benchmark::State& state) { measure(state, true); }

}   // namespace

BENCHMARK(BM_TickRate_HostClock)->Arg(100)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TickRate_SoundCard)->Arg(100)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
