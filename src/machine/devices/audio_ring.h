// The road from the machine to the sound card: a lock-free ring of
// 48,000 Hz stereo frames with one producer (the program thread, which
// renders the timeline's sound) and one consumer (the card's callback).
//
// The callback never waits: it takes what the ring holds and, when that is
// too little, makes up the rest. Silence is made up as silence, and not
// counted as a gap: after the frames held when the producer has marked
// everything after them silent, or before them when they begin a sound
// that follows silence (so that its start is whole, only later). Within
// a sound the gap is bridged by holding the last frame, and counted.
// Bridged frames are not taken from the ring: after a gap the stream goes
// on where it stopped, and the timeline falls behind the host by the gap.
// Made-up silence counts as played: the card's position runs on, and the
// producer skips its own silent frames up to it.
// How far the producer may run ahead of the card, and what a card that
// stops asking means, is the card pace's (machine/pace/card_pace.h).
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "machine/rates.h"

class AudioRing {
public:
    static constexpr int kRate = rates::kSoundHz;
    static constexpr size_t kCapacity = 16384;   // frames (341 ms), a power of two

    AudioRing();
    AudioRing(const AudioRing&) = delete;
    AudioRing& operator=(const AudioRing&) = delete;

    // ---- producer
    // Appends `count` interleaved left/right frames; frames that do not fit
    // are dropped (and counted).
    void push(const int16_t* frames, size_t count);
    uint64_t written() const { return written_.load(std::memory_order_acquire); }
    // From now on the ring holds at most `frames` (0: its capacity), the
    // rest of a push being dropped: a stalled card, when it comes back,
    // hears the present, not a backlog.
    void hold_at_most(size_t frames) { hold_limit_.store(frames, std::memory_order_relaxed); }
    // Everything after the frames written so far is silence until
    // sound_begins(), which the producer calls before it writes a frame
    // that may not be.
    void mark_silent();
    void sound_begins();
    bool marked_silent() const { return silent_.load(std::memory_order_acquire); }
    // Frames the producer left out because the card had already made them
    // up as silence (they count as written).
    void skip(uint64_t frames)
    {
        skipped_.store(skipped_.load(std::memory_order_relaxed) + frames, std::memory_order_release);
    }
    uint64_t producer_position() const;   // written + dropped + skipped
    // The producer's frame up to which a push fits in the ring now.
    uint64_t fits_until() const;
    // Whether the silence queued before a sound that follows silence is
    // passed over (on at the start; a card with no listener, which loses
    // nothing by waiting, turns it off).
    void pass_over_silence(bool on) { pass_over_.store(on, std::memory_order_relaxed); }
    // Silence the card played that the ring did not hold (made up by the
    // callback, or by the pace while the card sleeps).
    void make_up(uint64_t frames) { made_up_.fetch_add(frames, std::memory_order_acq_rel); }
    uint64_t made_up() const { return made_up_.load(std::memory_order_acquire); }
    // The least the ring held at a callback since the last call (the
    // producer's look at how close the card came to a gap).
    uint64_t low_water();
    // The card's position in the producer's count (frames dropped and
    // silence made up count as played), now and as its last callback left it.
    uint64_t position() const;
    uint64_t position_at_pull() const { return position_at_pull_.load(std::memory_order_acquire); }
    // Host time of the last callback (steady clock, ns; 0 before the first).
    int64_t last_pull_ns() const { return last_pull_ns_.load(std::memory_order_acquire); }
    int block() const { return block_.load(std::memory_order_relaxed); }        // frames the card takes at once
    uint64_t pulls() const { return pulls_.load(std::memory_order_acquire); }   // callbacks ever (never reset)
    static int64_t host_ns();

    // ---- consumer: the card's callback
    // Fills `frames` frames and says how many it gave. A card that must be
    // given all it asks for (Short::bridge) gets the gaps made up as above;
    // one whose server holds enough of its own to wait for the rest
    // (Short::wait) is given only what the ring holds of a sound, which is
    // then no gap: the rest comes at its next call. Such a call that finds
    // nothing of a sound changes nothing, not even the count of callbacks.
    enum class Short { bridge, wait };
    int pull(int16_t* out, int frames, Short when_short = Short::bridge);
    uint64_t consumed() const { return read_.load(std::memory_order_acquire); }

    struct Stats {
        uint64_t callbacks = 0;
        uint64_t frames = 0;          // frames handed to the card, bridged ones included
        uint64_t dropouts = 0;        // callbacks that found the ring short
        uint64_t bridged = 0;         // frames made up by holding the last one
        uint64_t overflowed = 0;      // frames the producer could not place
        uint64_t made_up = 0;         // frames of silence made up at callbacks
        double lead_mean_ms = 0;      // what the ring held when the card asked
        double lead_worst_ms = 0;     // the most it held
        double lead_least_ms = 0;     // the least
        double longest_wait_ms = 0;   // the longest host time between two callbacks
        int block = 0;                // frames the card takes at once
    };
    Stats stats() const;
    void reset_stats();

private:
    std::vector<int16_t> buffer_;   // kCapacity frames, two samples each
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> dropped_{0};   // producer's frames that never entered the ring
    std::atomic<size_t> hold_limit_{0};
    std::atomic<uint64_t> position_at_pull_{0};
    std::atomic<bool> silent_{false};
    std::atomic<bool> fresh_{false};   // sound_from_ is set
    std::atomic<bool> pass_over_{true};
    std::atomic<uint64_t> sound_from_{0};   // where the sound after the last silence begins
    std::atomic<uint64_t> skipped_{0};
    std::atomic<uint64_t> made_up_{0};
    std::atomic<uint64_t> low_water_{~0ull};
    std::atomic<uint64_t> read_{0};
    std::atomic<int64_t> last_pull_ns_{0};
    std::atomic<int> block_{0};
    std::atomic<uint64_t> pulls_{0};
    int16_t last_[2] = {0, 0};   // consumer only

    std::atomic<uint64_t> callbacks_{0}, frames_{0}, dropouts_{0}, bridged_{0}, overflowed_{0}, silence_{0};
    std::atomic<uint64_t> lead_sum_{0}, lead_max_{0}, lead_min_{~0ull};
    std::atomic<int64_t> wait_max_ns_{0};
};
