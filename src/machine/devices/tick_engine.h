// The tick source: timer channel 0's interrupts, and the sound they make.
//
// Each tick, at the rate the timer chip is programmed to, runs as an
// interrupt (waiting while the program has interrupts disabled): first the
// on_tick hook (the BIOS raising its tick count), then the handler on
// vector 1Ch. Then the devices' levels are routed to left and right (see
// output_router.h) and recorded in the capture buffer. The period after a
// tick is the divisor in force at that tick; a count loaded after a
// control word starts a fresh period at once, as the chip does.
//
// Two drivers, one at a time, sharing one timeline so that switching keeps
// the ticks in step:
//   - audio: the sound card's callback calls render() for each block; it
//     runs exactly the ticks that fall into that block's time and turns
//     their levels into 48,000 Hz, 2-channel, signed 16-bit frames through
//     band-limited steps (step_resampler.h), then a 5 Hz DC filter (a held
//     level, as a DAC leaves it, fades to 0). Each channel's steps are cut
//     at half the rate at which devices write that channel: half the tick
//     rate for a mono device, a quarter for the stereo ones, which write
//     each channel every second tick. So the images of the stream's own
//     rate are filtered out as well as anything above 24 kHz.
//     Time follows the card's clock; the Clock's scale does not apply.
//   - thread: with no sound card, a thread paced by the machine Clock (so
//     a fast clock gives fast ticks) runs the ticks that have come due, in
//     batches at least 2 ms of host time apart. A counter restart and
//     stop() wake it through Clock::wake().
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "machine/devices/output_router.h"
#include "machine/devices/step_resampler.h"

class Clock;
class Interrupts;
class TimerChip;
class ParallelPort;
class SoundBlaster;

class TickEngine {
public:
    static constexpr int kAudioRate = 48000;
    static constexpr size_t kCaptureLimit = size_t(1) << 24;   // ticks kept (about 23 minutes at 11.9 kHz)
    static constexpr double kGapSeconds = 0.02;                  // later than this is a gap in the sound

    TickEngine(Clock& clock, Interrupts& interrupts, TimerChip& timer, ParallelPort& lpt1, ParallelPort& lpt2,
               SoundBlaster& sound_blaster);
    ~TickEngine();   // stops the thread; a sound card must be closed before
    TickEngine(const TickEngine&) = delete;
    TickEngine& operator=(const TickEngine&) = delete;

    void set_on_tick(std::function<void()> hook);   // set before starting
    // Called after each tick's interrupt, outside it: the machine lets the
    // program run there, as a CPU runs the program between two interrupts.
    void set_between_ticks(std::function<void()> hook);

    void start_thread();
    void start_audio();           // from now on render() drives the ticks
    void stop();                  // either driver; a later start continues the timeline
    bool running() const { return driver_.load() != Driver::none; }

    // The sound card's callback: `frames` interleaved left/right frames.
    // Silence while the audio driver is not started.
    void render(int16_t* out, int frames);

    uint64_t ticks() const { return ticks_.load(); }
    double seconds() const;       // timeline position, machine seconds since the engine first started

    // Every tick's levels since the last clear, up to kCaptureLimit ticks.
    std::vector<TickSample> capture() const;
    void clear_capture();
    void set_capture(bool on);    // on at power-on
    bool capture_overflowed() const;

    // Gaps: times the sound would have broken off. Thread: a batch of ticks
    // ran more than kGapSeconds after its time. Audio: a block took longer
    // to render than it lasts, so a card that asks just in time ran dry.
    // (When the card asks is the card's business: some take large blocks
    // far apart, with buffers to match.)
    struct Stats {
        uint64_t ticks = 0;
        uint64_t frames = 0;        // audio frames rendered
        uint64_t gaps = 0;
        double worst_late = 0;      // thread: host seconds the latest batch ran after its time
        double worst_render = 0;    // audio: the slowest block's render time over its duration
    };
    Stats stats() const;
    void reset_stats();

private:
    enum class Driver { none, thread, audio };
    bool keep_running() const;
    uint64_t now_cycles() const;   // the timeline's present, for a counter restart
    void restart_counter();        // the timer's hook, on the writing thread
    void run_until(uint64_t end);  // every tick due before `end`
    void tick();
    void thread_main();
    void note_late(double host_seconds);

    Clock& clock_;
    Interrupts& interrupts_;
    TimerChip& timer_;
    ParallelPort& lpt1_;
    ParallelPort& lpt2_;
    SoundBlaster& sound_blaster_;
    std::function<void()> on_tick_;
    std::function<void()> between_ticks_;

    std::atomic<Driver> driver_{Driver::none};
    std::atomic<bool> stopping_{false};
    std::mutex drive_mutex_;          // held by whoever is running ticks
    std::thread thread_;

    // Timeline, in timer input cycles (1,193,182 a second).
    std::atomic<uint64_t> position_{0};   // ticks before this have run
    uint64_t next_due_ = 0;
    uint64_t last_tick_ = 0;
    std::atomic<bool> restart_pending_{false};
    std::atomic<uint64_t> restart_at_{0};
    double thread_clock_base_ = 0;        // thread: clock time at position thread_cycle_base_
    uint64_t thread_cycle_base_ = 0;
    uint64_t audio_cycle_base_ = 0;       // audio: cycles at resampler frame audio_frame_base_
    int64_t audio_frame_base_ = 0;

    OutputRouter router_;
    StepResampler left_, right_;
    double dc_in_[2] = {0, 0}, dc_out_[2] = {0, 0};
    uint64_t last_update_[2] = {0, 0};    // cycles of each channel's latest level write
    double cutoff_[2] = {StepResampler::kMaxCutoff, StepResampler::kMaxCutoff};
    std::vector<float> mix_;

    std::atomic<uint64_t> ticks_{0};
    mutable std::mutex capture_mutex_;
    std::vector<TickSample> capture_;
    bool capture_on_ = true;
    bool capture_full_ = false;
    mutable std::mutex stats_mutex_;
    Stats stats_;
};
