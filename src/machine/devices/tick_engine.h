// The tick source: timer channel 0's interrupts on the machine's timeline,
// and the sound the devices make.
//
// Everything here runs on the program thread, the machine's CPU, as the
// timeline moves (Clock's runner): each tick at its due moment, first the
// on_tick hook (the BIOS raising its tick count), then the handler on
// vector 1Ch. While the program has interrupts disabled a due tick waits,
// and runs at the first moment after enable(). The period after a tick is
// the divisor in force at that tick; a count loaded after a control word
// starts a fresh period at once, as the chip does.
//
// Levels: after each tick the devices' levels are routed (output_router.h)
// and recorded in the capture, one entry a tick. The sound itself follows
// every write to a sound port at its own moment: a DAC or Sound Blaster
// level changes where the write falls on the timeline, not at a tick.
// With a ring attached (a sound card), that sound becomes 48,000 Hz,
// 2-channel, signed 16-bit frames through band-limited steps
// (step_resampler.h) and a 5 Hz DC filter (a held level, as a DAC leaves
// it, fades to 0). Each channel's steps are cut at half the rate at which
// devices write that channel: half the tick rate for a mono device, a
// quarter for the stereo ones, which write each channel every second tick.
// Frames are final once the timeline has passed them by the steps' reach.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "machine/devices/output_router.h"
#include "machine/devices/step_resampler.h"

class AudioRing;
class Clock;
class Interrupts;
class PortBus;
class TimerChip;
class ParallelPort;
class SoundBlaster;

class TickEngine {
public:
    static constexpr int kAudioRate = 48000;
    static constexpr size_t kCaptureLimit = size_t(1) << 24;   // ticks kept (about 23 minutes at 11.9 kHz)

    TickEngine(Clock& clock, Interrupts& interrupts, TimerChip& timer, PortBus& bus, ParallelPort& lpt1,
               ParallelPort& lpt2, SoundBlaster& sound_blaster);
    ~TickEngine();
    TickEngine(const TickEngine&) = delete;
    TickEngine& operator=(const TickEngine&) = delete;

    void set_on_tick(std::function<void()> hook);

    // ---- the program thread
    // Moves the timeline to `target`: every tick due before it, at most
    // `max_ticks` of them (the present then stays at the last one's moment).
    void run_until(uint64_t target, uint64_t max_ticks = ~0ull);
    uint64_t next_due() const { return next_due_; }

    // The sound card's ring; the sound from the present on goes into it.
    // Null detaches it.
    void attach(AudioRing* ring);
    // The card pace for the clock: how far the ring lets the timeline run,
    // and host seconds until it lets it reach `cycles`.
    uint64_t ring_horizon() const;
    double ring_wait(uint64_t cycles) const;

    // ---- any thread
    uint64_t ticks() const { return ticks_.load(); }
    double seconds() const;   // the timeline's present, machine seconds

    // Every tick's levels since the last clear, up to kCaptureLimit ticks.
    std::vector<TickSample> capture() const;
    void clear_capture();
    void set_capture(bool on);   // on at power-on
    bool capture_overflowed() const;

    // Every level change that reached the sound (left, right), with its
    // moment in cycles, while recording is on (off at power-on).
    struct Change {
        uint64_t at;
        TickSample level;
    };
    void record_changes(bool on);
    std::vector<Change> changes() const;

private:
    void restart_counter();   // the timer's hook
    void tick(uint64_t at);
    void port_written(uint16_t port);
    void level_changed(uint64_t at);
    void render_to(uint64_t at);
    bool silent() const;   // every frame from here on is 0 until a level changes
    double frame_at(uint64_t at) const;
    OutputRouter::Inputs inputs() const;

    Clock& clock_;
    Interrupts& interrupts_;
    TimerChip& timer_;
    PortBus& bus_;
    ParallelPort& lpt1_;
    ParallelPort& lpt2_;
    SoundBlaster& sound_blaster_;
    std::function<void()> on_tick_;

    uint64_t next_due_ = 0;
    OutputRouter tick_router_;    // the capture, once a tick
    OutputRouter sound_router_;   // the sound, at every write
    TickSample sound_level_;

    AudioRing* ring_ = nullptr;
    uint64_t ring_cycle_base_ = 0;   // cycles at ring frame 0
    int64_t ring_frame_base_ = 0;    // resampler frame at ring frame 0
    StepResampler left_, right_;
    double dc_in_[2] = {0, 0}, dc_out_[2] = {0, 0};
    uint64_t last_update_[2] = {0, 0};   // cycles of each channel's latest level write
    double cutoff_[2] = {StepResampler::kMaxCutoff, StepResampler::kMaxCutoff};
    std::vector<float> mix_;
    std::vector<int16_t> frames_;

    std::atomic<uint64_t> ticks_{0};
    mutable std::mutex capture_mutex_;
    std::vector<TickSample> capture_;
    bool capture_on_ = true;
    bool capture_full_ = false;
    bool record_changes_ = false;
    std::vector<Change> changes_;
};
