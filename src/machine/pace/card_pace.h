// The sound card's pace: the timeline follows what the card has played,
// plus a lead, so that it neither drifts from the card nor runs away.
//
// While sound plays, the timeline leads the card's estimated position (at
// most one block past its last callback, so that the producer keeps an
// even lead instead of filling in jumps) by the playing lead, which grows
// a block at a time, up to kMaxLead, whenever the card comes within half a
// block of a gap. While the stream is silent there is no lead (for a card
// that is heard; a file is always led by the whole lead): the card makes
// up the silence when the program sleeps, and passes over the silence
// queued before the level change that ends it, which is thus heard at the
// start of the card's next block (audio_ring.h). After kRestAfter of silence with no
// input the card is stopped; the host clock then stands in for it, and
// the next level change, or input, starts it again.
//
// A card that stops asking (kStall without a callback, or kFirstCall
// before its kSettling-th callback after a start: a sound server may take
// a first block at once and the next only once its own sink wakes) has
// stalled: the host clock stands in for it from where its last
// callback left it, and the ring keeps only a lead's worth, so that a
// card coming back hears the present. Stalled or stopped, the pace in
// force is the host's, and kind() says so.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

#include "machine/pace/pace.h"
#include "machine/rates.h"

class AudioRing;
class SoundCard;
class SoundStream;

class CardPace : public TimelinePace {
public:
    // 67 ms: the playing lead to begin with. The program thread that fills
    // the ring is not real-time: on a host busy with three loops a core it
    // was seen more than 35 ms late (a gap at a 25 ms lead), so it wakes
    // while the ring still holds kMargin; and it runs a batch of two
    // display frames (33 ms) at a time while the picture moves, 30 wakes a
    // second rather than 60. No lead while silent, so a sound's start is
    // not delayed by it.
    static constexpr int kLead = rates::kSoundHz / 15;
    static constexpr int kMaxLead = rates::kSoundHz / 10;   // 100 ms
    static constexpr int kFileLead = rates::kSoundHz / 5;   // 200 ms: a file has no listener waiting
    static constexpr double kStall = 0.25;                  // host seconds without a callback
    static constexpr double kFirstCall = 1.5;               // host seconds a started card may pause while it settles
    static constexpr uint64_t kSettling = 8;                // callbacks after a start before kStall holds
    static constexpr double kLongestGuess = 0.100;          // a blocked wait looks again after at most this
    static constexpr double kRestAfter = 2.0;   // host seconds of silence, and no input, before the card stops
    // The program thread wakes when the ring still holds two thirds of a
    // short lead, or kMargin (33 ms) of a long one.
    static constexpr uint64_t kMargin = rates::kTimerHz / 30;

    // A real card's position between callbacks, and whether it has
    // stalled, come from the host clock; a card driven by a test
    // (callbacks_only) is exactly where its last callback left it.
    enum class Timing { host_clock, callbacks_only };
    // `card` null: the card is started and stopped by its owner, and never
    // rests (a file, which has no listener and no server to spare, is
    // given none). `host_clock`: the host's steady clock in ns (a test's
    // own; by default the real one).
    CardPace(AudioRing& ring, const SoundStream& stream, int lead_frames, SoundCard* card = nullptr,
             Timing timing = Timing::host_clock, std::function<int64_t()> host_clock = nullptr);

    Kind kind() const override;
    uint64_t horizon() const override;
    double host_wait(uint64_t need) const override;
    uint64_t batch() const override;
    void begin(uint64_t present) override;
    bool wants_batches() const override;
    void tend() override;

    // Any thread: input arrived (the card is started, so that the sound a
    // click starts finds it running, and rests only kRestAfter later).
    void input() { input_.store(true, std::memory_order_release); }

    int lead() const { return lead_.load(std::memory_order_relaxed); }
    // What the system granted the thread that feeds the ring (the program
    // thread), once the pace has run on it: "nice -10" or "normal".
    const char* feeder_priority() const { return feeder_priority_.load(std::memory_order_acquire); }
    bool resting() const { return resting_.load(std::memory_order_acquire); }
    // Ring frames the producer may have written by now.
    uint64_t allowed() const;
    // Host seconds until allowed() reaches `frames` (0 when it has).
    double host_seconds_until(uint64_t frames) const;

private:
    int64_t now_ns() const;
    uint64_t estimated_position() const;
    double stalled_for() const;   // host seconds past the stall limit, 0 while the card keeps asking
    bool sounding() const;        // the ring holds, or will hold, sound
    uint64_t resting_position() const;
    void rest();
    void wake();

    AudioRing& ring_;
    const SoundStream& stream_;
    SoundCard* card_;
    const Timing timing_;
    const std::function<int64_t()> host_clock_;
    const int base_lead_;
    std::atomic<int> lead_;
    std::atomic<int64_t> begun_ns_{0};
    std::atomic<uint64_t> pulls_at_start_{0};
    std::atomic<bool> input_{false};
    std::atomic<bool> resting_{false};
    // Program thread.
    int64_t quiet_since_ns_ = 0;   // silent and without input since (0: not)
    uint64_t dropouts_seen_ = 0;
    std::atomic<int64_t> rest_ns_{0};          // when the card stopped
    std::atomic<uint64_t> rest_position_{0};   // the card's position then
    bool raised_ = false;
    std::atomic<const char*> feeder_priority_{"-"};
};
