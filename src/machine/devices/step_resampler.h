// Turns a held-level signal (a DAC's output: each level held until the
// next) into samples at the output rate, without aliasing.
//
// Every level change is added as a band-limited step: the integral of a
// Blackman-windowed sinc with kZeroCrossings zero crossings on each side,
// whose cutoff the caller chooses per step (the tick engine takes half the
// tick rate, so that the tick rate's images are filtered out too, as a
// resampler of the tick-rate stream would). Steps may fall at any
// fractional frame position and the rate may change from one step to the
// next. The buffer holds differences; reading integrates them, so each
// step adds exactly its height and the output cannot drift.
#pragma once
#include <cstdint>
#include <vector>

class StepResampler {
public:
    static constexpr int kZeroCrossings = 16;
    static constexpr double kMinCutoff = 2000.0;    // lowest band limit of a step (Hz)
    static constexpr double kMaxCutoff = 20000.0;   // highest; its stop band starts below 24 kHz

    explicit StepResampler(int rate = 48000);

    int rate() const { return rate_; }
    // Frames a step reaches on each side of its position, at the lowest cutoff.
    int reach() const { return reach_; }
    // The level becomes `level` at frame position `at`. A step should be
    // placed at least reach() frames after position(); what it would add to
    // frames already read goes into the next frame instead.
    void step(double at, double level, double cutoff_hz);
    // Emits `count` frames from position() into out[0], out[stride], ...
    void read(float* out, int count, int stride = 1);

    // True while no step is rising from position() on: every frame until
    // the next step() is level() exactly.
    bool settled() const { return pos_ >= settled_; }
    // The first frame from which no step is still rising.
    int64_t settles_at() const { return settled_; }
    // Emits nothing for `count` frames of a settled stream (their value is level()).
    void skip(int count);

    // A step is added one frame at a time, or with the host's vector unit
    // four (AVX2) or eight (AVX-512) at a time, the frames bit for bit the
    // same; by default the widest the host has. Tests choose to compare;
    // returns the way in use now (at most the widest the host has).
    enum class Lanes { one, four, eight };
    static Lanes use_lanes(Lanes wanted);

    // After a pause (the program thread slept), brings the table of the
    // step's rise and this resampler's frames back near the processor
    // ahead of the steps that need them: a sleeping core loses its caches,
    // and the steps would otherwise fetch them a line at a time.
    void warm() const;

    int64_t position() const { return pos_; }
    double level() const { return level_; }   // the latest level set

private:
    void reserve_to(int64_t frame);

    int rate_;
    int reach_;
    std::vector<double> ring_;   // differences for frames pos_ .. pos_ + size - 1
    int64_t pos_ = 0;
    int64_t settled_ = 0;   // from this frame on, no step is still rising
    double acc_ = 0;        // output at the last frame read
    double level_ = 0;
    double cutoff_ = -1, scale_ = 0, half_ = 0;   // the last step's cutoff as given, and what follows from it
};
