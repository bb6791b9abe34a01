#include "machine/devices/sound_stream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "machine/clock.h"
#include "machine/devices/audio_ring.h"
#include "machine/devices/parallel_port.h"
#include "machine/devices/sound_blaster.h"
#include "machine/devices/timer_chip.h"
#include "machine/rates.h"

namespace {
constexpr double kDcCutoff = 5.0;
constexpr size_t kChunk = 1024;   // frames rendered at once
// Below this the DC filter's output is taken as zero: a millionth of the
// smallest step the frames can show.
constexpr double kFadedOut = 1e-9;

// A frame's value as std::lround gives it (half away from zero), limited
// to 16 bits, without a call: beyond the limits the value is the limit
// either way, and within them the part after the point is exact.
int16_t to_sample(double v)
{
    const double x = std::clamp(v, -40000.0, 40000.0);
    long whole = static_cast<long>(x);
    const double rest = x - static_cast<double>(whole);
    whole += (rest >= 0.5) - (rest <= -0.5);
    return static_cast<int16_t>(std::clamp(whole, -32768l, 32767l));
}
}   // namespace

SoundStream::SoundStream(Clock& clock, const TimerChip& timer, ParallelPort& lpt1, ParallelPort& lpt2,
                         SoundBlaster& sound_blaster)
    : clock_(clock), timer_(timer), lpt1_(lpt1), lpt2_(lpt2), sound_blaster_(sound_blaster), left_(rates::kSoundHz),
      right_(rates::kSoundHz)
{
    lpt1_.set_listener(this);
    lpt2_.set_listener(this);
    sound_blaster_.set_listener(this);
}

SoundStream::~SoundStream()
{
    lpt1_.set_listener(nullptr);
    lpt2_.set_listener(nullptr);
    sound_blaster_.set_listener(nullptr);
}

void SoundStream::on_change(std::function<void(uint64_t, TickSample)> observer) { on_change_ = std::move(observer); }

void SoundStream::level_written()
{
    const uint64_t at = clock_.cycles();
    OutputRouter::Output routed = router_.route(read_inputs(lpt1_, lpt2_, sound_blaster_), at);
    const uint32_t divisor = timer_.divisor();
    for (int c = 0; c < 2; ++c)
        if (routed.updated[c]) {
            // Half the rate of this channel's writes; a first write, or one
            // after a long pause, counts as one per tick.
            uint64_t interval = at - last_update_[c];
            if (last_update_[c] == 0 || interval == 0 || interval > 4ull * divisor) interval = divisor;
            cutoff_[c] = 0.5 * double(rates::kTimerHz) / double(interval);
            last_update_[c] = at;
        }
    if (routed.held == level_) return;
    level_ = routed.held;
    if (on_change_) on_change_(at, routed.held);
    if (!ring_) return;
    // A step changes no frame before `at`, and the frames come out the same
    // rendered now or later, except where a resampler comes to rest before
    // `at` (at rest, a frame is its level, which the step changes): then
    // they are rendered first. So they are while a tone plays.
    const int64_t end = ring_frame_base_ + static_cast<int64_t>(frame_at_cycle(at));
    if (left_.settles_at() <= end || (!joined_ && right_.settles_at() <= end)) render_to(at);
    step(resampler_frame(at) + left_.reach(), routed.held);
}

void SoundStream::step(double frame, TickSample held)
{
    const double left = held.left - 128, right = held.right - 128;
    if (joined_ && (left != right || cutoff_[0] != cutoff_[1])) {
        // The channels part: the right one goes on from where the left
        // one, which stood for both, has come.
        right_ = left_;
        dc_in_[1] = dc_in_[0];
        dc_out_[1] = dc_out_[0];
        joined_ = false;
    } else if (!joined_ && left == right && cutoff_[0] == cutoff_[1] && left_.settled() && right_.settled() &&
               left_.level() == right_.level() && left_.position() == right_.position() && dc_in_[0] == dc_in_[1] &&
               dc_out_[0] == dc_out_[1]) {
        // Both at rest on the same level: from here on they are one again.
        joined_ = true;
    }
    left_.step(frame, left, cutoff_[0]);
    if (!joined_) right_.step(frame, right, cutoff_[1]);
}

double SoundStream::resampler_frame(uint64_t at) const
{
    uint64_t since = at > ring_cycle_base_ ? at - ring_cycle_base_ : 0;
    return double(ring_frame_base_) + double(since) * rates::kSoundHz / double(rates::kTimerHz);
}

uint64_t SoundStream::cycle_of_frame(uint64_t frame) const { return ring_cycle_base_ + rates::cycles_of(frame); }

uint64_t SoundStream::frame_at_cycle(uint64_t cycles) const
{
    return rates::frames_in(cycles > ring_cycle_base_ ? cycles - ring_cycle_base_ : 0);
}

void SoundStream::render_to(uint64_t at)
{
    if (!ring_) return;
    int64_t end = ring_frame_base_ + static_cast<int64_t>(frame_at_cycle(at));
    static const double pole = std::exp(-2 * std::numbers::pi * kDcCutoff / rates::kSoundHz);
    while (left_.position() < end) {
        int n = static_cast<int>(std::min<int64_t>(end - left_.position(), kChunk));
        mix_.resize(2 * static_cast<size_t>(n));
        frames_.resize(2 * static_cast<size_t>(n));
        if (silent()) {
            // A held level whose DC has faded out: zeros, until the next
            // step, less those the card has already made up.
            const uint64_t card = ring_->position(), mine = ring_->producer_position();
            const int skip = card > mine ? static_cast<int>(std::min<uint64_t>(card - mine, uint64_t(n))) : 0;
            std::fill(frames_.begin(), frames_.end(), int16_t{0});
            left_.skip(n);
            if (!joined_) right_.skip(n);
            ring_->skip(static_cast<uint64_t>(skip));
            ring_->push(frames_.data(), static_cast<size_t>(n - skip));
            ring_->mark_silent();
            continue;
        }
        ring_->sound_begins();
        const int channels = joined_ ? 1 : 2;
        left_.read(mix_.data(), n, channels);
        if (!joined_) right_.read(mix_.data() + 1, n, 2);
        for (int i = 0; i < channels * n; ++i) {
            const int c = channels == 2 ? i & 1 : 0;
            double x = mix_[i];
            double y = x - dc_in_[c] + pole * dc_out_[c];
            if (std::abs(y) < kFadedOut) y = 0.0;   // so that a held level ends in exact silence
            dc_in_[c] = x;
            dc_out_[c] = y;
            frames_[i] = to_sample(y * 256.0);
        }
        if (joined_)
            for (int i = n - 1; i >= 0; --i) frames_[2 * i] = frames_[2 * i + 1] = frames_[i];
        ring_->push(frames_.data(), static_cast<size_t>(n));
    }
}

void SoundStream::warm() const
{
    if (!ring_) return;
    left_.warm();
    if (!joined_) right_.warm();
}

bool SoundStream::silent() const
{
    const StepResampler& right = joined_ ? left_ : right_;
    const int r = joined_ ? 0 : 1;
    return left_.settled() && right.settled() && dc_out_[0] == 0.0 && dc_out_[r] == 0.0 &&
           dc_in_[0] == double(static_cast<float>(left_.level())) &&
           dc_in_[r] == double(static_cast<float>(right.level()));
}

void SoundStream::attach(AudioRing* ring)
{
    ring_ = ring;
    ring_cycle_base_ = clock_.cycles();
    ring_frame_base_ = left_.position();
    if (ring_) {
        // The stream starts from the level the devices hold now.
        OutputRouter::Output routed = router_.route(read_inputs(lpt1_, lpt2_, sound_blaster_), ring_cycle_base_);
        level_ = routed.held;
        step(resampler_frame(ring_cycle_base_) + left_.reach(), routed.held);
    }
}
