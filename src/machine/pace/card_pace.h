// The sound card's pace: the timeline follows what the card has taken
// from the ring, plus a bounded lead, so that it neither drifts from the
// card nor runs away from it.
//
// Between callbacks the card's position is estimated from the host clock,
// at most one block ahead, so that the producer keeps an even lead instead
// of filling in jumps. A card that stops asking (kStall without a
// callback, kFirstCall before the first) has stalled: the host clock then
// stands in for it from where its last callback left it, the pace in
// force says host, and the ring keeps only a lead's worth so that a card
// coming back hears the present.
#pragma once
#include <atomic>
#include <cstdint>

#include "machine/pace/pace.h"
#include "machine/rates.h"

class AudioRing;
class SoundStream;

class CardPace : public TimelinePace {
public:
    static constexpr int kLead = rates::kSoundHz / 100;     // 10 ms: a loudspeaker is heard at once
    static constexpr int kFileLead = rates::kSoundHz / 5;   // 200 ms: a file has no listener waiting
    static constexpr double kStall = 0.25;                  // host seconds without a callback
    static constexpr double kFirstCall = 1.0;               // host seconds a new card may take for its first
    static constexpr double kLongestGuess = 0.100;          // a blocked wait looks again after at most this
    // The program thread wakes when the ring still holds two thirds of a
    // short lead, or kMargin of a long one.
    static constexpr uint64_t kMargin = rates::kTimerHz / 20;

    // A real card's position between callbacks, and whether it has
    // stalled, come from the host clock; a card driven by a test
    // (callbacks_only) is exactly where its last callback left it.
    enum class Timing { host_clock, callbacks_only };
    CardPace(AudioRing& ring, const SoundStream& stream, int lead_frames, Timing timing = Timing::host_clock);

    Kind kind() const override { return stalled_for() > 0 ? Kind::host : Kind::card; }
    uint64_t horizon() const override;
    double host_wait(uint64_t need) const override;
    uint64_t batch() const override;
    void begin(uint64_t present) override;

    int lead() const { return lead_; }
    // Ring frames the producer may have written by now: the card's
    // position plus the lead.
    uint64_t allowed() const;
    // Host seconds until allowed() reaches `frames` (0 when it has).
    double host_seconds_until(uint64_t frames) const;

private:
    uint64_t estimated_position() const;
    double stalled_for() const;   // host seconds past the stall limit, 0 while the card keeps asking

    AudioRing& ring_;
    const SoundStream& stream_;
    const int lead_;
    const Timing timing_;
    std::atomic<int64_t> begun_ns_{0};
};
