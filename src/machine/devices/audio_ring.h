// The road from the machine to the sound card: a lock-free ring of
// 48,000 Hz stereo frames with one producer (the program thread, which
// renders the timeline's sound) and one consumer (the card's callback).
//
// The callback never waits: it takes what the ring holds and, when that is
// too little, bridges the rest by holding the last frame, and counts it.
// The card also paces the timeline: the producer may run ahead of what
// the card has taken by `lead` frames (allowed()), so the timeline neither
// drifts from the card nor runs away from it. Between callbacks the card's
// position is estimated from the host clock, at most one block ahead, so
// that the producer keeps an even lead instead of filling in jumps.
// Bridged frames are not taken from the ring: after a gap the stream goes
// on where it stopped, and the timeline falls behind the host by the gap.
// A card that stops asking altogether hands the pace to the host clock;
// the ring then keeps a lead's worth and drops the rest, and the card's
// position counts what was dropped as taken, so that the timeline and the
// card stay in step when the card comes back.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

class AudioRing {
public:
    static constexpr int kRate = 48000;
    static constexpr size_t kCapacity = 16384;   // frames (341 ms), a power of two
    static constexpr double kStall = 0.25;       // host seconds without a callback: the card has stalled
    static constexpr double kFirstCall = 1.0;    // host seconds a new card may take for its first callback

    // A real card's position between callbacks, and whether it has
    // stalled, come from the host clock; a card driven by a test
    // (callbacks_only) is exactly where its last callback left it.
    enum class Timing { host_clock, callbacks_only };
    explicit AudioRing(int lead_frames, Timing timing = Timing::host_clock);
    AudioRing(const AudioRing&) = delete;
    AudioRing& operator=(const AudioRing&) = delete;

    int lead() const { return lead_.load(std::memory_order_relaxed); }
    // Before the card starts: a card with no listener (a file) may be given
    // a longer lead than a loudspeaker, which has to be heard at once.
    void set_lead(int frames) { lead_.store(frames, std::memory_order_relaxed); }

    // ---- producer
    // Appends `count` interleaved left/right frames; frames that do not fit
    // are dropped (and counted).
    void push(const int16_t* frames, size_t count);
    uint64_t written() const { return written_.load(std::memory_order_acquire); }
    // Frames the producer may have written by now: the card's position plus the lead.
    uint64_t allowed() const;
    // Host seconds until allowed() reaches `frames` (0 when it has).
    double host_seconds_until(uint64_t frames) const;

    // ---- consumer: the card's callback
    void pull(int16_t* out, int frames);
    uint64_t consumed() const { return read_.load(std::memory_order_acquire); }

    struct Stats {
        uint64_t callbacks = 0;
        uint64_t frames = 0;        // frames handed to the card, bridged ones included
        uint64_t dropouts = 0;      // callbacks that found the ring short
        uint64_t bridged = 0;       // frames made up by holding the last one
        uint64_t overflowed = 0;    // frames the producer could not place
        double lead_mean_ms = 0;    // what the ring held when the card asked
        double lead_worst_ms = 0;   // the most it held
        double lead_least_ms = 0;   // the least
        int block = 0;              // frames the card takes at once
    };
    Stats stats() const;
    void reset_stats();

private:
    using host_clock = std::chrono::steady_clock;
    uint64_t estimated_position() const;
    double stalled_for() const;   // host seconds past the stall limit, 0 while the card keeps asking
    static int64_t host_ns();

    std::atomic<int> lead_;
    const Timing timing_;
    std::vector<int16_t> buffer_;   // kCapacity frames, two samples each
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> dropped_{0};            // producer's frames that never entered the ring
    std::atomic<uint64_t> position_at_pull_{0};   // the card's position at its last callback, as above
    std::atomic<uint64_t> read_{0};
    std::atomic<int64_t> last_pull_ns_{0};
    std::atomic<int> block_{0};
    int16_t last_[2] = {0, 0};   // consumer only
    const int64_t created_ns_;

    std::atomic<uint64_t> callbacks_{0}, frames_{0}, dropouts_{0}, bridged_{0}, overflowed_{0};
    std::atomic<uint64_t> lead_sum_{0}, lead_max_{0}, lead_min_{~0ull};
};
