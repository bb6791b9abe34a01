#include "machine/pace/card_pace.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "machine/devices/audio_ring.h"
#include "machine/devices/sound_stream.h"
#include "machine/pace/sound_card.h"

CardPace::CardPace(AudioRing& ring, const SoundStream& stream, int lead_frames, SoundCard* card, Timing timing,
                   std::function<int64_t()> host_clock)
    : ring_(ring), stream_(stream), card_(card), timing_(timing), host_clock_(std::move(host_clock)),
      base_lead_(lead_frames), lead_(lead_frames)
{
    begun_ns_.store(now_ns(), std::memory_order_relaxed);
    ring_.pass_over_silence(card_ != nullptr);
}

void CardPace::begin(uint64_t)
{
    // Callbacks before the pace came in force count towards settling.
    begun_ns_.store(now_ns(), std::memory_order_relaxed);
}

int64_t CardPace::now_ns() const { return host_clock_ ? host_clock_() : AudioRing::host_ns(); }

TimelinePace::Kind CardPace::kind() const { return resting() || stalled_for() > 0 ? Kind::host : Kind::card; }

double CardPace::stalled_for() const
{
    if (timing_ == Timing::callbacks_only || resting()) return 0.0;
    const uint64_t pulls = ring_.pulls() - pulls_at_start_.load(std::memory_order_relaxed);
    const int64_t from = pulls == 0 ? begun_ns_.load(std::memory_order_relaxed) : ring_.last_pull_ns();
    const double since = double(now_ns() - from) * 1e-9;
    const double stall = pulls < kSettling ? kFirstCall : kStall;
    return since > stall ? since - stall : 0.0;
}

// A card with no listener (a file) leads by the whole lead, silent or not.
bool CardPace::sounding() const { return card_ == nullptr || !ring_.marked_silent(); }

uint64_t CardPace::resting_position() const
{
    const double since = double(now_ns() - rest_ns_.load(std::memory_order_acquire)) * 1e-9;
    return rest_position_.load(std::memory_order_relaxed) +
           static_cast<uint64_t>(std::max(since, 0.0) * rates::kSoundHz);
}

uint64_t CardPace::estimated_position() const
{
    if (resting()) return resting_position();
    if (const double stalled = stalled_for(); stalled > 0) {
        ring_.hold_at_most(static_cast<size_t>(lead()));
        return ring_.position_at_pull() + static_cast<uint64_t>(stalled * rates::kSoundHz);
    }
    ring_.hold_at_most(0);
    const uint64_t position = ring_.position();
    const int64_t last = ring_.last_pull_ns();
    if (last == 0 || timing_ == Timing::callbacks_only) return position;
    const double since = double(now_ns() - last) * 1e-9;
    return position + static_cast<uint64_t>(std::clamp(since * rates::kSoundHz, 0.0, double(ring_.block())));
}

// Sound never more than the ring holds: frames that do not fit would be
// lost. (Silence up to the card's position is left out, not held.)
uint64_t CardPace::allowed() const
{
    const uint64_t position = estimated_position();
    return sounding() ? std::min(position + static_cast<uint64_t>(lead()), ring_.fits_until()) : position;
}

double CardPace::host_seconds_until(uint64_t frames) const
{
    const uint64_t a = allowed();
    return frames > a ? double(frames - a) / rates::kSoundHz : 0.0;
}

// Frames rendered trail the present by nothing: ring frame k is final once
// the present has reached its moment.
uint64_t CardPace::horizon() const { return stream_.cycle_of_frame(allowed()); }

bool CardPace::wants_batches() const { return !resting() && sounding(); }

double CardPace::host_wait(uint64_t need) const
{
    if (resting()) {
        if (need >= kNever) return kUntilWoken;
        const uint64_t h = horizon();
        return need > h ? double(need - h) / double(rates::kTimerHz) : 0.0;
    }
    if (need >= kNever) {
        if (sounding() || card_ == nullptr || quiet_since_ns_ == 0) return kLongestGuess;
        // Silent: nothing to feed; look again when the card may rest.
        const double quiet = double(now_ns() - quiet_since_ns_) * 1e-9;
        return std::max(kRestAfter - quiet, 0.0) + 0.001;
    }
    return std::clamp(host_seconds_until(stream_.frame_at_cycle(need) + 1), 0.0, kLongestGuess);
}

uint64_t CardPace::batch() const
{
    const uint64_t lead = rates::cycles_of(static_cast<uint64_t>(this->lead()));
    return std::max(lead / 3, lead > kMargin ? lead - kMargin : 0);
}

namespace {
// The program thread renders what the card plays: on a busy host it must
// get the processor soon after the card's pace wakes it. A raised priority
// where the system grants it (as root, or within RLIMIT_NICE).
constexpr int kFeederNice = -10;
const char* raise_this_thread()
{
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kFeederNice) == 0 ? "nice -10" : "normal";
}
}   // namespace

void CardPace::tend()
{
    if (!raised_ && timing_ == Timing::host_clock) {
        raised_ = true;
        feeder_priority_.store(raise_this_thread(), std::memory_order_release);
    }
    const bool input = input_.exchange(false, std::memory_order_acq_rel);
    if (resting()) {
        if (input || sounding()) wake();
        if (resting()) {
            // The host clock plays the silence the card would have played.
            const uint64_t position = resting_position(), played = ring_.position();
            if (position > played) ring_.make_up(position - played);
        }
        return;
    }
    // A card that came within half a block of a gap, or into one, while
    // sound played: a longer lead from now on.
    const AudioRing::Stats stats = ring_.stats();
    const uint64_t low = ring_.low_water();
    if (!ring_.marked_silent() &&
        (stats.dropouts > dropouts_seen_ || (low != ~0ull && low < uint64_t(ring_.block()) / 2)))
        lead_.store(std::min(lead() + std::max(ring_.block(), 1), std::max(kMaxLead, base_lead_)),
                    std::memory_order_relaxed);
    dropouts_seen_ = stats.dropouts;

    if (card_ == nullptr) return;
    const int64_t now = now_ns();
    if (sounding() || input) {
        quiet_since_ns_ = sounding() ? 0 : now;
        return;
    }
    if (quiet_since_ns_ == 0) quiet_since_ns_ = now;
    if (double(now - quiet_since_ns_) * 1e-9 >= kRestAfter) rest();
}

void CardPace::rest()
{
    card_->stop();
    rest_position_.store(ring_.position(), std::memory_order_relaxed);
    rest_ns_.store(now_ns(), std::memory_order_release);
    lead_.store(base_lead_, std::memory_order_relaxed);
    resting_.store(true, std::memory_order_release);
}

void CardPace::wake()
{
    // The ring holds what the card is to play next; the silence up to here
    // has been made up.
    pulls_at_start_.store(ring_.pulls(), std::memory_order_relaxed);
    begun_ns_.store(now_ns(), std::memory_order_relaxed);
    if (!card_->start()) return;   // the host clock goes on standing in
    quiet_since_ns_ = 0;
    resting_.store(false, std::memory_order_release);
}
