// The sound the devices make, as the sound card hears it.
//
// A device that takes a write which may change its level calls
// level_written() (level_listener.h) at the write's moment on the
// timeline: the stream renders everything before that moment with the
// levels that held until then, routes the devices' new levels to the two
// speakers (output_router.h) and adds the change there. With a ring
// attached (a sound card), the sound becomes 48,000 Hz, 2-channel, signed
// 16-bit frames through band-limited steps (step_resampler.h) and a 5 Hz
// DC filter (a held level, as a DAC leaves it, fades to 0). Each channel's
// steps are cut at half the rate at which devices write that channel:
// half the tick rate for a mono device, a quarter for the stereo ones,
// which write each channel every second tick. Frames are final once the
// timeline has passed them by the steps' reach; render_to() renders them
// as the timeline moves.
//
// Program thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "machine/devices/level_listener.h"
#include "machine/devices/output_router.h"
#include "machine/devices/step_resampler.h"

class AudioRing;
class Clock;
class TimerChip;
class ParallelPort;
class SoundBlaster;

class SoundStream : private LevelListener {
public:
    SoundStream(Clock& clock, const TimerChip& timer, ParallelPort& lpt1, ParallelPort& lpt2,
                SoundBlaster& sound_blaster);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // The sound card's ring; the sound from the present on goes into it.
    // Null detaches it.
    void attach(AudioRing* ring);
    AudioRing* ring() const { return ring_; }
    // Renders every frame up to the moment `at` (cycles).
    void render_to(uint64_t at);
    // True while every frame from the present on is 0 until a level changes.
    bool silent() const;
    // After the program thread slept: the resamplers' data brought back
    // into the caches ahead of the steps (StepResampler::warm()).
    void warm() const;

    // The timeline and the ring's frames: the cycle at which ring frame
    // `frame` begins, and the ring frame at a cycle.
    uint64_t cycle_of_frame(uint64_t frame) const;
    uint64_t frame_at_cycle(uint64_t cycles) const;

    // Every level change that reached the speakers, with its moment.
    void on_change(std::function<void(uint64_t at, TickSample level)> observer);

private:
    void level_written() override;
    double resampler_frame(uint64_t at) const;
    void step(double frame, TickSample held);   // both channels' resamplers

    Clock& clock_;
    const TimerChip& timer_;
    ParallelPort& lpt1_;
    ParallelPort& lpt2_;
    SoundBlaster& sound_blaster_;
    OutputRouter router_;
    TickSample level_;
    std::function<void(uint64_t, TickSample)> on_change_;

    AudioRing* ring_ = nullptr;
    uint64_t ring_cycle_base_ = 0;   // cycles at ring frame 0
    int64_t ring_frame_base_ = 0;    // resampler frame at ring frame 0
    StepResampler left_, right_;
    // While every step so far has been the same on both channels (a mono
    // device), left_ stands for both, with its DC filter, and right_ is
    // left as it was: the frames are the same, for half the work.
    bool joined_ = true;
    double dc_in_[2] = {0, 0}, dc_out_[2] = {0, 0};
    uint64_t last_update_[2] = {0, 0};   // cycles of each channel's latest level write
    double cutoff_[2] = {StepResampler::kMaxCutoff, StepResampler::kMaxCutoff};
    std::vector<float> mix_;
    std::vector<int16_t> frames_;
};
