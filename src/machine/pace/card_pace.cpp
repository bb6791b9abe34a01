#include "machine/pace/card_pace.h"

#include <algorithm>

#include "machine/devices/audio_ring.h"
#include "machine/devices/sound_stream.h"

CardPace::CardPace(AudioRing& ring, const SoundStream& stream, int lead_frames, Timing timing)
    : ring_(ring), stream_(stream), lead_(lead_frames), timing_(timing)
{
    begun_ns_.store(AudioRing::host_ns(), std::memory_order_relaxed);
}

void CardPace::begin(uint64_t) { begun_ns_.store(AudioRing::host_ns(), std::memory_order_relaxed); }

double CardPace::stalled_for() const
{
    if (timing_ == Timing::callbacks_only) return 0.0;
    const int64_t last = ring_.last_pull_ns();
    const double since =
        double(AudioRing::host_ns() - (last ? last : begun_ns_.load(std::memory_order_relaxed))) * 1e-9;
    const double stall = last ? kStall : kFirstCall;
    return since > stall ? since - stall : 0.0;
}

uint64_t CardPace::estimated_position() const
{
    if (const double stalled = stalled_for(); stalled > 0) {
        ring_.hold_at_most(static_cast<size_t>(lead_));
        return ring_.position_at_pull() + static_cast<uint64_t>(stalled * rates::kSoundHz);
    }
    ring_.hold_at_most(0);
    const uint64_t position = ring_.position();
    const int64_t last = ring_.last_pull_ns();
    if (last == 0 || timing_ == Timing::callbacks_only) return position;
    const double since = double(AudioRing::host_ns() - last) * 1e-9;
    return position + static_cast<uint64_t>(std::clamp(since * rates::kSoundHz, 0.0, double(ring_.block())));
}

uint64_t CardPace::allowed() const { return estimated_position() + static_cast<uint64_t>(lead_); }

double CardPace::host_seconds_until(uint64_t frames) const
{
    const uint64_t a = allowed();
    return frames > a ? double(frames - a) / rates::kSoundHz : 0.0;
}

// Frames rendered trail the present by nothing: ring frame k is final once
// the present has reached its moment.
uint64_t CardPace::horizon() const { return stream_.cycle_of_frame(allowed()); }

double CardPace::host_wait(uint64_t need) const
{
    if (need == ~0ull) return kLongestGuess;
    return std::clamp(host_seconds_until(stream_.frame_at_cycle(need) + 1), 0.0, kLongestGuess);
}

uint64_t CardPace::batch() const
{
    const uint64_t lead = rates::cycles_of(static_cast<uint64_t>(lead_));
    return std::max(lead / 3, lead > kMargin ? lead - kMargin : 0);
}
