/*
 * Passes stereo frames from the producer to the card's callback without a lock. written_ and read_
 * are counts of frames that only grow: their difference is what the ring holds, and their low bits
 * pick the slot. push() and pull() each store their count after copying, so neither side touches a
 * slot the other is still using. mark_silent() and sound_begins() tell pull() how to fill a block
 * the ring cannot. Dropped, skipped and made-up frames are counted apart, so that both sides'
 * positions can be compared.
 */
#include "machine/devices/audio_ring.h"

#include <algorithm>
#include <chrono>

AudioRing::AudioRing() : buffer_(2 * kCapacity, 0) {}

int64_t AudioRing::host_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void AudioRing::push(const int16_t* frames, size_t count)
{
    uint64_t w = written_.load(std::memory_order_relaxed);
    // Pairs with the release in pull(): the slots counted as free here have been copied out.
    uint64_t r = read_.load(std::memory_order_acquire);
    size_t held = static_cast<size_t>(w - r);
    size_t limit = hold_limit_.load(std::memory_order_relaxed);
    if (limit == 0 || limit > kCapacity) limit = kCapacity;
    // After hold_at_most() lowers the limit the ring may hold more than it allows; room is then 0
    // instead of wrapping round.
    size_t room = held < limit ? limit - held : 0;
    size_t n = std::min(count, room);
    for (size_t i = 0; i < n; ++i) {
        // The mask works as a remainder because the capacity is a power of two: frame 16,385 goes
        // to slot 1.
        size_t at = static_cast<size_t>((w + i) & (kCapacity - 1));
        buffer_[2 * at] = frames[2 * i];
        buffer_[2 * at + 1] = frames[2 * i + 1];
    }
    written_.store(w + n, std::memory_order_release);
    if (n < count) {
        // reset_stats() clears overflowed_ but must leave dropped_, which the positions are built
        // on.
        overflowed_.fetch_add(count - n, std::memory_order_relaxed);
        dropped_.fetch_add(count - n, std::memory_order_relaxed);
    }
}

uint64_t AudioRing::position() const
{
    return read_.load(std::memory_order_acquire) + dropped_.load(std::memory_order_relaxed) +
           made_up_.load(std::memory_order_acquire);
}

// With 1,500 written, 200 dropped and 50 skipped this is 1,750. A card that has read 1,000 and
// made up 50 stands at 1,250, so the producer is 500 ahead, just what the ring holds.
uint64_t AudioRing::producer_position() const
{
    return written_.load(std::memory_order_relaxed) + dropped_.load(std::memory_order_relaxed) +
           skipped_.load(std::memory_order_relaxed);
}

uint64_t AudioRing::fits_until() const
{
    // A full ring has written_ equal to read_ + kCapacity; this is producer_position() with that
    // put in.
    return read_.load(std::memory_order_acquire) + dropped_.load(std::memory_order_relaxed) +
           skipped_.load(std::memory_order_relaxed) + kCapacity;
}

void AudioRing::mark_silent() { silent_.store(true, std::memory_order_release); }

void AudioRing::sound_begins()
{
    // Calls in the middle of a sound must not move its start.
    if (!silent_.load(std::memory_order_relaxed)) return;
    sound_from_.store(written_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    fresh_.store(true, std::memory_order_relaxed);
    // Stored last: pull() reads silent_ first, so when it finds it false, the two values above are
    // there to see.
    silent_.store(false, std::memory_order_seq_cst);
}

// All ones means that no callback has measured a playing sound since the last call.
uint64_t AudioRing::low_water() { return low_water_.exchange(~0ull, std::memory_order_acq_rel); }

int AudioRing::pull(int16_t* out, int frames, Short when_short)
{
    if (frames <= 0) return 0;
    uint64_t r = read_.load(std::memory_order_relaxed);
    uint64_t w = written_.load(std::memory_order_acquire);
    const bool silent = silent_.load(std::memory_order_seq_cst);
    // fresh_ is not cleared once a sound has begun; comparing r with sound_from tells a start from
    // the middle.
    const bool fresh = !silent && fresh_.load(std::memory_order_relaxed);
    const uint64_t sound_from = sound_from_.load(std::memory_order_relaxed);
    // w was loaded first and may be older than sound_from, so r goes no further than w, or `held`
    // would wrap.
    if (fresh && r < sound_from && pass_over_.load(std::memory_order_relaxed)) {
        // The silence queued before a sound's start is passed over: the
        // sound begins with this block, as soon as it can be heard.
        r = std::min(sound_from, w);
    }
    uint64_t held = w - r;
    // A card that waits finding nothing of a sound has only looked: no
    // callback as far as the pace can tell, so that its estimate of the
    // card's position runs on, and a card that only looks for long has
    // stalled (card_pace.h).
    if (held == 0 && when_short == Short::wait && !silent && r == read_.load(std::memory_order_relaxed)) {
        // The producer still hears of it: the card came to a gap.
        if (!(fresh && r <= sound_from)) low_water_.store(0, std::memory_order_relaxed);
        // Only when r has not moved: a call that passed over silence goes on, so that read_ is
        // stored.
        return 0;
    }
    size_t n = static_cast<size_t>(std::min<uint64_t>(held, static_cast<uint64_t>(frames)));
    for (size_t i = 0; i < n; ++i) {
        size_t at = static_cast<size_t>((r + i) & (kCapacity - 1));
        out[2 * i] = buffer_[2 * at];
        out[2 * i + 1] = buffer_[2 * at + 1];
    }
    const size_t missing = static_cast<size_t>(frames) - n;
    const bool starting = fresh && r <= sound_from;
    bool gap = false;
    int given = frames;
    if (missing > 0 && !silent && when_short == Short::wait) {
        // The rest of a sound at the card's next call.
        given = static_cast<int>(n);
        // last_ follows what was heard last, since a later gap is filled with it.
        if (n > 0) {
            last_[0] = out[2 * n - 2];
            last_[1] = out[2 * n - 1];
        }
    } else if (missing > 0 && silent) {
        // Silence from here on: made up as silence.
        std::fill(out + 2 * n, out + 2 * frames, int16_t{0});
        // A gap that follows now holds silence, not an old sample.
        last_[0] = last_[1] = 0;
    } else if (missing > 0 && starting) {
        // A sound's start after silence: heard whole, `missing` frames later.
        std::copy_backward(out, out + 2 * n, out + 2 * frames);
        // With 480 frames asked and 100 held, the 100 have moved to places 380 to 479, and 0 to
        // 379 become silence. The copy runs from the back because the two ranges can overlap.
        std::fill(out, out + 2 * missing, int16_t{0});
        if (n > 0) {
            last_[0] = out[2 * frames - 2];
            last_[1] = out[2 * frames - 1];
        }
    } else {
        // Also the way of a full block, where the loop below does nothing. With 480 asked and 300
        // held, frame 299 is repeated 180 times and counted as a gap.
        if (n > 0) {
            last_[0] = out[2 * n - 2];
            last_[1] = out[2 * n - 1];
        }
        for (size_t i = n; i < static_cast<size_t>(frames); ++i) {
            out[2 * i] = last_[0];
            out[2 * i + 1] = last_[1];
        }
        gap = missing > 0;
    }
    // If 200 of 480 frames were held before silence, read_ grows by 200 and made_up_ by 280, so
    // the position moves on the whole 480. Bridged frames are left out.
    if (missing > 0 && !gap && given == frames) {
        made_up_.fetch_add(missing, std::memory_order_acq_rel);
        silence_.fetch_add(missing, std::memory_order_relaxed);
    }
    // Only after the copying above, since push() may write over these slots from now on.
    read_.store(r + n, std::memory_order_release);
    position_at_pull_.store(r + n + dropped_.load(std::memory_order_relaxed) + made_up_.load(std::memory_order_relaxed),
                            std::memory_order_release);
    const int64_t now = host_ns(), previous = last_pull_ns_.load(std::memory_order_relaxed);
    // The first callback has none before it to measure from.
    if (previous != 0 && now - previous > wait_max_ns_.load(std::memory_order_relaxed))
        wait_max_ns_.store(now - previous, std::memory_order_relaxed);
    last_pull_ns_.store(now, std::memory_order_release);
    block_.store(frames, std::memory_order_relaxed);
    // Last of this group, with release: whoever sees the new count through pulls() also sees this
    // callback's position, time and block.
    pulls_.fetch_add(1, std::memory_order_release);

    callbacks_.fetch_add(1, std::memory_order_relaxed);
    frames_.fetch_add(static_cast<uint64_t>(given), std::memory_order_relaxed);
    if (gap) {
        dropouts_.fetch_add(1, std::memory_order_relaxed);
        bridged_.fetch_add(missing, std::memory_order_relaxed);
    }
    // How close a playing sound came to a gap (not its start, nor silence).
    if (!silent && !starting && held < low_water_.load(std::memory_order_relaxed))
        low_water_.store(held, std::memory_order_relaxed);
    // Measured before this block was taken.
    lead_sum_.fetch_add(held, std::memory_order_relaxed);
    if (held > lead_max_.load(std::memory_order_relaxed)) lead_max_.store(held, std::memory_order_relaxed);
    if (held < lead_min_.load(std::memory_order_relaxed)) lead_min_.store(held, std::memory_order_relaxed);
    return given;
}

AudioRing::Stats AudioRing::stats() const
{
    Stats s;
    s.callbacks = callbacks_.load(std::memory_order_relaxed);
    s.frames = frames_.load(std::memory_order_relaxed);
    s.dropouts = dropouts_.load(std::memory_order_relaxed);
    s.bridged = bridged_.load(std::memory_order_relaxed);
    s.overflowed = overflowed_.load(std::memory_order_relaxed);
    s.made_up = silence_.load(std::memory_order_relaxed);
    s.block = block_.load(std::memory_order_relaxed);
    const double ms = 1000.0 / kRate;
    // Before the first callback the mean would divide by zero and lead_min_ is still all ones, so
    // the times stay 0. At 48,000 Hz a mean of 960 frames gives 20 ms.
    if (s.callbacks) {
        s.lead_mean_ms = double(lead_sum_.load(std::memory_order_relaxed)) / double(s.callbacks) * ms;
        s.lead_worst_ms = double(lead_max_.load(std::memory_order_relaxed)) * ms;
        s.lead_least_ms = double(lead_min_.load(std::memory_order_relaxed)) * ms;
        s.longest_wait_ms = double(wait_max_ns_.load(std::memory_order_relaxed)) * 1e-6;
    }
    return s;
}

void AudioRing::reset_stats()
{
    for (auto* a : {&callbacks_, &frames_, &dropouts_, &bridged_, &overflowed_, &silence_, &lead_sum_, &lead_max_})
        a->store(0, std::memory_order_relaxed);
    // All ones, so that the first callback's value replaces it.
    lead_min_.store(~0ull, std::memory_order_relaxed);
    wait_max_ns_.store(0, std::memory_order_relaxed);
}
