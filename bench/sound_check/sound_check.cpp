// Sound check: plays a 5 s, 440 Hz sample through play_sample() on a real
// machine (real time, the sound card's pace) and prints what the audio ring
// saw during the playback. Record the card's output alongside
// (scripts/sound-check.sh) to hear what actually came out.
//
// usage: zeb_sound_check [--device sb|lpt1]

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/state/state.h"
#include "machine/halt.h"
#include "machine/thread_names.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"
#include "machine/pace/card_pace.h"
#include "playback/play.h"

namespace {

// At the playback rate below, 5 s of tone is 59,659 samples. make_tone() returns that count as 16
// bits, so the length has little room to grow: 5.5 s would need 65,625 samples, more than the
// 65,535 that fit.
constexpr double kToneHz = 440.0;
constexpr double kSeconds = 5.0;
constexpr int kTimerSpeed = 100;
constexpr double kPlayRate = double(Clock::kHz) / kTimerSpeed;   // 11,931.82 samples a second
constexpr unsigned kSettleMs = 500;                              // before and after the playback
// Margin on top of the settling and playing times before main() takes the program thread for hung.
// The wait for a steady card in program() draws on it too.
constexpr int kHangSeconds = 10;

// A choice for --device: name is matched against the argument, what is only printed, and dac_mode
// goes into the editor's setting of the same name.
struct Device {
    const char* name;
    const char* what;
    int dac_mode;
};
// The first entry is the device used when no --device is given.
constexpr Device kDevices[] = {
    {"sb", "Sound Blaster at 220h", 5},
    {"lpt1", "DAC on LPT1 (378h)", 0},
};

// Filled by the program thread and read by main() after the join, which is what makes the plain
// fields safe to read without a lock. A halt in mid-playback leaves played false.
struct Result {
    bool played = false;
    AudioRing::Stats ring;
    double machine_seconds = 0;
    double host_seconds = 0;
    double host_start = 0;   // since main() began
    uint64_t ticks = 0;
    int lead = 0;   // the card pace's playing lead at the end, frames
};

// smp_wave points straight into this vector, so it must not be resized once program() has started.
// The fill of 128 is the tone's middle level, so whatever lies behind the tone is silence.
std::vector<uint8_t> sample_block(BLOCK_SIZE, 128);
const Device* device = nullptr;
Result result;
double host_begin = 0;
std::string machine_card_priority = "-";

// Seconds on a clock that never steps back. Its zero point is arbitrary, so only differences
// between two calls mean anything.
double host_now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

uint16_t make_tone()
{
    const unsigned n = static_cast<unsigned>(std::lround(kSeconds * kPlayRate));
    for (unsigned i = 0; i < n; ++i) {
        // The swing of 100 around 128 keeps the values between 28 and 228, so the cast to a byte
        // never wraps.
        double v = 128.0 + 100.0 * std::sin(2.0 * M_PI * kToneHz * i / kPlayRate);
        sample_block[i] = static_cast<uint8_t>(std::lround(v));
    }
    return static_cast<uint16_t>(n);
}

// The program thread: the editor's state for a playback, a settled ring,
// then play_sample() as the menus call it.
void program()
{
    // The reset comes before the assignments, so that it cannot undo the playback settings made
    // below it.
    reset_state();
    smp_wave = sample_block.data();
    length = make_tone();
    step_rate = 1;
    timer_speed = kTimerSpeed;
    dac_mode = device->dac_mode;
    sb_port = 0x220;
    lpt1 = 0x378;
    lpt2 = 0x278;
    gfx::init_graph();
    Machine& m = the_machine();
    AudioRing* ring = m.sound_ring();
    // A sound server may take a while to start a new stream (a null sink
    // first plays out the long latency it had with no stream): play only
    // once the card has asked for a steady 100 ms worth of frames, twice
    // over. The user's click on "Play sample" is input, which keeps the
    // card from resting meanwhile.
    m.card_pace()->input();
    dos::delay(kSettleMs);
    // steady counts good intervals in a row, and one short interval sets it back to 0. After 100
    // tries, 10 s of delays, the playback goes ahead even if the card never became steady.
    for (int steady = 0, tries = 0; steady < 2 && tries < 100; ++tries) {
        m.card_pace()->input();
        const uint64_t before = ring->pulls();
        dos::delay(100);
        // Each pull is counted as one block of the current size, which turns the number of
        // callbacks into frames.
        const uint64_t asked = (ring->pulls() - before) * static_cast<uint64_t>(ring->block());
        // kRate / 10 is 100 ms worth of frames, and nine tenths of that is enough, since callbacks
        // do not line up with the delay. At a rate of 48,000, for example, 4,320 frames would
        // pass.
        steady = asked >= AudioRing::kRate / 10 * 9 / 10 ? steady + 1 : 0;
    }
    m.card_pace()->input();
    // The statistics restart and the three clocks are read right before the playback, so the
    // settling above does not count in the results.
    ring->reset_stats();
    const uint64_t ticks0 = m.ticks.ticks();
    const double machine0 = m.clock.now();
    const double host0 = host_now();
    result.host_start = host0 - host_begin;
    play_sample();
    result.host_seconds = host_now() - host0;
    result.machine_seconds = m.clock.now() - machine0;
    result.ticks = m.ticks.ticks() - ticks0;
    // Copied before the closing delay, so that callbacks during the silent tail are not added to
    // the figures.
    result.ring = ring->stats();
    result.lead = m.card_pace()->lead();
    // Set after everything else is stored: a MachineHalt thrown out of play_sample() skips this
    // line, and main() then reports the halt instead of figures.
    result.played = true;

    dos::delay(kSettleMs);   // the tail of the sound reaches the card
}

int usage()
{
    std::fprintf(stderr, "usage: zeb_sound_check [--device sb|lpt1]\n");
    return 2;
}

}   // namespace

// Runs the playback on a second thread while this one watches the time. Exit codes: 0 for a
// finished measurement, 2 for bad arguments or no sound card, 3 for a halt or a hang.
int main(int argc, char** argv)
{
    host_begin = host_now();
    device = &kDevices[0];
    for (int i = 1; i < argc; ++i) {
        // An unknown argument or a --device without a value ends in the usage text. When --device
        // is repeated, the last one counts.
        if (std::strcmp(argv[i], "--device") != 0 || i + 1 >= argc) return usage();
        const char* name = argv[++i];
        device = nullptr;
        for (const Device& d : kDevices)
            if (std::strcmp(d.name, name) == 0) device = &d;
        if (!device) return usage();
    }

    Machine machine(MachineConfig{});
    switch_on(&machine);
    machine.start_sound(true);
    AudioRing* ring = machine.sound_ring();
    if (!ring) {
        std::fprintf(stderr, "zeb_sound_check: no sound card, nothing to measure\n");
        switch_on(nullptr);
        return 2;
    }
    std::printf("device: %s (%s), tone %.0f Hz, %.1f s at %.2f Hz\n", device->name, device->what, kToneHz, kSeconds,
                kPlayRate);
    std::printf("sound card: %s, %d Hz, ring lead %d frames (%.1f ms), open %.3f s after start\n",
                machine.card_name().c_str(), AudioRing::kRate, machine.card_pace()->lead(),
                1000.0 * machine.card_pace()->lead() / AudioRing::kRate, host_now() - host_begin);
    std::fflush(stdout);

    // A std::thread can only be joined without a time limit; the future gives main() a wait that
    // can run out.
    std::promise<int> done;
    std::future<int> status = done.get_future();
    std::thread cpu([&done] {
        name_this_thread(kProgramThread);
        int s = 0;
        // A halt reaches this thread as an exception. Left uncaught it would end the whole
        // process, so it is turned into a status for main().
        try {
            program();
        } catch (const MachineHalt& halt) {
            s = halt.status;
        }
        done.set_value(s);
    });
    // 10 + 1 + 5 = 16 s with the present constants. This is host time, so it runs on even if the
    // machine's clock stands still.
    const int budget = kHangSeconds + static_cast<int>(2 * kSettleMs / 1000) + static_cast<int>(kSeconds);
    if (status.wait_for(std::chrono::seconds(budget)) != std::future_status::ready) {
        std::fprintf(stderr,
                     "zeb_sound_check: the program thread did not finish within %d s (machine time %.3f s, "
                     "%llu ticks); switching the machine off\n",
                     budget, machine.clock.now(), static_cast<unsigned long long>(machine.ticks.ticks()));
        const AudioRing::Stats hung = ring->stats();
        std::fprintf(stderr,
                     "zeb_sound_check: the card took %llu frames in %llu callbacks; the ring was given %llu, "
                     "overflowed %llu, bridged %llu\n",
                     static_cast<unsigned long long>(ring->consumed()), static_cast<unsigned long long>(hung.callbacks),
                     static_cast<unsigned long long>(ring->written()), static_cast<unsigned long long>(hung.overflowed),
                     static_cast<unsigned long long>(hung.bridged));
        machine.switch_off();
        if (status.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            std::fprintf(stderr, "zeb_sound_check: the program thread does not stop; giving up\n");
            std::fflush(stderr);
            // Returning here would destroy a std::thread that is still joinable, which calls
            // std::terminate, and would take the machine away from under the running thread. _Exit
            // leaves without any destructors.
            std::_Exit(3);
        }
        cpu.join();
        return 3;
    }
    cpu.join();
    const int halt_status = status.get();
    machine_card_priority = machine.card_priority();
    switch_on(nullptr);

    if (!result.played) {
        std::fprintf(stderr, "zeb_sound_check: the machine halted (status %d) before the playback ended\n",
                     halt_status);
        return 3;
    }
    const AudioRing::Stats& s = result.ring;
    // Priority texts may hold blanks; with underscores each key=value pair of the stats line stays
    // one word.
    auto nospace = [](const std::string& text) {
        std::string t(text);
        for (char& c : t)
            if (c == ' ') c = '_';
        return t;
    };
    // Each sample lasts kTimerSpeed clock ticks, so 59,659 samples should take 5.0000 s of machine
    // time.
    const double expected = double(length) * kTimerSpeed / Clock::kHz;
    std::printf("playback: %.3f s after start; %u samples, machine time %.4f s (expected %.4f s), host time %.4f s, "
                "%llu ticks\n",
                result.host_start, static_cast<unsigned>(length), result.machine_seconds, expected, result.host_seconds,
                static_cast<unsigned long long>(result.ticks));
    std::printf("ring: %llu callbacks of %d frames (%.2f ms; the last the card asked for), %llu frames\n",
                static_cast<unsigned long long>(s.callbacks), s.block, 1000.0 * s.block / AudioRing::kRate,
                static_cast<unsigned long long>(s.frames));
    std::printf("ring: %llu dropouts, %llu frames bridged (%.2f ms), %llu frames overflowed\n",
                static_cast<unsigned long long>(s.dropouts), static_cast<unsigned long long>(s.bridged),
                1000.0 * double(s.bridged) / AudioRing::kRate, static_cast<unsigned long long>(s.overflowed));
    std::printf("ring lead at the callbacks: mean %.2f ms, worst (most) %.2f ms, least %.2f ms; playing lead at the "
                "end %.1f ms; silence made up %llu frames; longest wait between callbacks %.2f ms\n",
                s.lead_mean_ms, s.lead_worst_ms, s.lead_least_ms, 1000.0 * result.lead / AudioRing::kRate,
                static_cast<unsigned long long>(s.made_up), s.longest_wait_ms);
    std::printf("priorities: card thread %s; program thread %s\n", machine_card_priority.c_str(),
                machine.card_pace()->feeder_priority());
    // One line for scripts.
    std::printf("stats device=%s machine_s=%.4f host_s=%.4f ticks=%llu callbacks=%llu block=%d dropouts=%llu "
                "bridged=%llu overflowed=%llu lead_mean_ms=%.2f lead_worst_ms=%.2f lead_least_ms=%.2f lead_end_ms=%.1f "
                "wait_max_ms=%.2f "
                "card_priority=%s feeder_priority=%s\n",
                device->name, result.machine_seconds, result.host_seconds,
                static_cast<unsigned long long>(result.ticks), static_cast<unsigned long long>(s.callbacks), s.block,
                static_cast<unsigned long long>(s.dropouts), static_cast<unsigned long long>(s.bridged),
                static_cast<unsigned long long>(s.overflowed), s.lead_mean_ms, s.lead_worst_ms, s.lead_least_ms,
                1000.0 * result.lead / AudioRing::kRate, s.longest_wait_ms, nospace(machine_card_priority).c_str(),
                nospace(machine.card_pace()->feeder_priority()).c_str());
    machine.stop_sound();
    switch_on(nullptr);
    return 0;
}
