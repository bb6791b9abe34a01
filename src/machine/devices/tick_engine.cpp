/*
 * Advances machine time from tick to tick and renders the sound in between. run_until() sets the
 * clock's present, renders up to it and services the interrupt, while writes to sound ports arrive
 * through the bus observer and become steps in the two resamplers. Cycles map to frames from the
 * bases that attach() sets, and both resamplers advance by the same counts, so the position of
 * left_ stands for both. capture_mutex_ guards the recorded levels and their flags, not the
 * rendering state, which belongs to the program thread.
 */
#include "machine/devices/tick_engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "machine/clock.h"
#include "machine/devices/audio_ring.h"
#include "machine/devices/interrupts.h"
#include "machine/devices/parallel_port.h"
#include "machine/devices/port_bus.h"
#include "machine/devices/sound_blaster.h"
#include "machine/devices/timer_chip.h"

namespace {
constexpr uint64_t kHz = TimerChip::kInputHz;
constexpr double kDcCutoff = 5.0;
constexpr size_t kChunk = 1024;   // frames rendered at once
// Below this the DC filter's output is taken as zero: a millionth of the
// smallest step the frames can show.
constexpr double kFadedOut = 1e-9;
}   // namespace

TickEngine::TickEngine(Clock& clock, Interrupts& interrupts, TimerChip& timer, PortBus& bus, ParallelPort& lpt1,
                       ParallelPort& lpt2, SoundBlaster& sound_blaster)
    : clock_(clock), interrupts_(interrupts), timer_(timer), bus_(bus), lpt1_(lpt1), lpt2_(lpt2),
      sound_blaster_(sound_blaster), left_(kAudioRate), right_(kAudioRate)
{
    next_due_ = clock_.cycles() + timer_.divisor();
    timer_.set_on_restart([this] { restart_counter(); });
    bus_.set_write_observer([this](uint16_t port) { port_written(port); });
}

// Both hooks capture this, so they are cleared here, and the timer and the bus must outlive the
// engine.
TickEngine::~TickEngine()
{
    timer_.set_on_restart(nullptr);
    bus_.set_write_observer(nullptr);
}

void TickEngine::set_on_tick(std::function<void()> hook) { on_tick_ = std::move(hook); }

void TickEngine::restart_counter() { next_due_ = clock_.cycles() + timer_.divisor(); }

double TickEngine::seconds() const { return clock_.now(); }

void TickEngine::run_until(uint64_t target, uint64_t max_ticks)
{
    uint64_t ran = 0;
    // A tick due exactly at target is left for the next call. With interrupts off the loop ends
    // but time still moves to target, so the waiting tick later runs at the present, not at its
    // missed moment.
    while (next_due_ < target && ran < max_ticks) {
        if (!interrupts_.enabled()) break;   // held until enable()
        uint64_t at = std::max(next_due_, clock_.cycles());
        clock_.set_present(at);
        render_to(at);
        tick(at);
        ++ran;
    }
    if (ran == max_ticks && next_due_ < target) return;   // the program runs before the next one
    clock_.set_present(target);
    render_to(target);
}

void TickEngine::tick(uint64_t at)
{
    interrupts_.service([this] {
        if (on_tick_) on_tick_();
        interrupts_.call(0x1C);
    });
    OutputRouter::Output routed = tick_router_.route(inputs(), at);
    {
        std::lock_guard<std::mutex> lock(capture_mutex_);
        if (capture_on_) {
            if (capture_.size() < kCaptureLimit)
                capture_.push_back(routed.heard);
            else
                capture_full_ = true;
        }
    }
    // The period after a tick is the divisor in force then; a restart
    // inside the handler has already set the next moment.
    if (next_due_ <= at) next_due_ += timer_.divisor();
    // With divisor 100, a tick due at 1000 but run at 1250 would next be due at 1100, already
    // past, so it becomes 1350: the missed periods are dropped, not run in a burst.
    if (next_due_ <= at) next_due_ = at + timer_.divisor();   // held long (interrupts off)
    ++ticks_;
}

OutputRouter::Inputs TickEngine::inputs() const
{
    OutputRouter::Inputs in;
    in.lpt[0] = lpt1_.state();
    in.lpt[1] = lpt2_.state();
    SoundBlaster::State card = sound_blaster_.state();
    in.sound_blaster = card.speaker ? card.level : 128;
    in.sound_blaster_writes = card.levels_written;
    return in;
}

void TickEngine::port_written(uint16_t port)
{
    auto within = [port](uint16_t base, uint16_t size) { return base != 0 && port >= base && port < base + size; };
    if (within(lpt1_.base(), 3) || within(lpt2_.base(), 3) || within(sound_blaster_.base(), 0x10))
        level_changed(clock_.cycles());
}

void TickEngine::level_changed(uint64_t at)
{
    OutputRouter::Output routed = sound_router_.route(inputs(), at);
    const uint32_t divisor = timer_.divisor();
    // The pace is updated before the early return below, so writes that repeat a level still
    // count. With divisor 100, writes 200 cycles apart give 0.5 * 1193182 / 200, about 2983 Hz; an
    // interval over 400 falls back to 100 and gives about 5966 Hz.
    for (int c = 0; c < 2; ++c)
        if (routed.updated[c]) {
            // Half the rate of this channel's writes; a first write, or one
            // after a long pause, counts as one per tick.
            uint64_t interval = at - last_update_[c];
            if (last_update_[c] == 0 || interval == 0 || interval > 4ull * divisor) interval = divisor;
            cutoff_[c] = 0.5 * double(kHz) / double(interval);
            last_update_[c] = at;
        }
    if (routed.held == sound_level_) return;
    sound_level_ = routed.held;
    {
        std::lock_guard<std::mutex> lock(capture_mutex_);
        if (record_changes_) changes_.push_back({at, routed.held});
    }
    if (!ring_) return;
    // Frames before this moment are rendered first. Adding reach() to the position then keeps the
    // whole rise in unread frames, at the cost of a fixed delay of 193 frames, about 4 ms.
    render_to(at);
    double frame = frame_at(at) + left_.reach();
    left_.step(frame, routed.held.left - 128, cutoff_[0]);
    right_.step(frame, routed.held.right - 128, cutoff_[1]);
}

double TickEngine::frame_at(uint64_t at) const
{
    uint64_t since = at > ring_cycle_base_ ? at - ring_cycle_base_ : 0;
    return double(ring_frame_base_) + double(since) * kAudioRate / double(kHz);
}

void TickEngine::render_to(uint64_t at)
{
    if (!ring_) return;
    uint64_t since = at > ring_cycle_base_ ? at - ring_cycle_base_ : 0;
    int64_t end = ring_frame_base_ + static_cast<int64_t>(since * kAudioRate / kHz);
    static const double pole = std::exp(-2 * std::numbers::pi * kDcCutoff / kAudioRate);
    while (left_.position() < end) {
        int n = static_cast<int>(std::min<int64_t>(end - left_.position(), kChunk));
        mix_.resize(2 * static_cast<size_t>(n));
        frames_.resize(2 * static_cast<size_t>(n));
        if (silent()) {
            // A held level whose DC has faded out: zeros, until the next step.
            std::fill(frames_.begin(), frames_.end(), int16_t{0});
            left_.skip(n);
            right_.skip(n);
            ring_->push(frames_.data(), static_cast<size_t>(n));
            continue;
        }
        left_.read(mix_.data(), n, 2);
        right_.read(mix_.data() + 1, n, 2);
        for (int i = 0; i < 2 * n; ++i) {
            int c = i & 1;
            double x = mix_[i];
            // The change of the input plus the decayed previous output, so a constant input dies
            // away.
            double y = x - dc_in_[c] + pole * dc_out_[c];
            if (std::abs(y) < kFadedOut) y = 0.0;   // so that a held level ends in exact silence
            dc_in_[c] = x;
            dc_out_[c] = y;
            // One level unit is 256 in the frame. A jump of 255 from a faded-out level gives
            // 65,280, so the clamp is needed.
            frames_[i] = static_cast<int16_t>(std::clamp(std::lround(y * 256.0), -32768l, 32767l));
        }
        ring_->push(frames_.data(), static_cast<size_t>(n));
    }
}

// Zero output alone is not enough: the filter's last input must also equal the held level, or the
// next frame would jump. The level is compared after a trip through float because dc_in_ was taken
// from the floats in mix_.
bool TickEngine::silent() const
{
    return left_.settled() && right_.settled() && dc_out_[0] == 0.0 && dc_out_[1] == 0.0 &&
           dc_in_[0] == double(static_cast<float>(left_.level())) &&
           dc_in_[1] == double(static_cast<float>(right_.level()));
}

void TickEngine::attach(AudioRing* ring)
{
    ring_ = ring;
    ring_cycle_base_ = clock_.cycles();
    ring_frame_base_ = left_.position();
    if (ring_) {
        // The stream starts from the level the devices hold now.
        OutputRouter::Output routed = sound_router_.route(inputs(), ring_cycle_base_);
        sound_level_ = routed.held;
        // Level changes made with no ring were not stepped, so this brings both resamplers to the
        // current level; it adds nothing where the level is the same.
        double frame = frame_at(ring_cycle_base_) + left_.reach();
        left_.step(frame, routed.held.left - 128, cutoff_[0]);
        right_.step(frame, routed.held.right - 128, cutoff_[1]);
    }
}

uint64_t TickEngine::ring_horizon() const
{
    if (!ring_) return clock_.cycles();
    // Frames rendered trail the present by nothing: frame k of the ring is
    // final once the present has reached its moment.
    return ring_cycle_base_ + ring_->allowed() * kHz / kAudioRate;
}

double TickEngine::ring_wait(uint64_t cycles) const
{
    if (!ring_) return 0.0;
    // The + 1 below asks for the first whole frame count whose horizon reaches the moment: 30
    // cycles after the base is 1.2 frames, and one frame's horizon is cycle 24, two frames' is 49.
    uint64_t since = cycles > ring_cycle_base_ ? cycles - ring_cycle_base_ : 0;
    return ring_->host_seconds_until(since * kAudioRate / kHz + 1);
}

// The copy is made under the lock, so a long capture can hold up a tick that wants to record.
std::vector<TickSample> TickEngine::capture() const
{
    std::lock_guard<std::mutex> lock(capture_mutex_);
    return capture_;
}

void TickEngine::clear_capture()
{
    std::lock_guard<std::mutex> lock(capture_mutex_);
    capture_.clear();
    capture_full_ = false;
    changes_.clear();
}

void TickEngine::set_capture(bool on)
{
    std::lock_guard<std::mutex> lock(capture_mutex_);
    capture_on_ = on;
}

bool TickEngine::capture_overflowed() const
{
    std::lock_guard<std::mutex> lock(capture_mutex_);
    return capture_full_;
}

void TickEngine::record_changes(bool on)
{
    std::lock_guard<std::mutex> lock(capture_mutex_);
    record_changes_ = on;
}

std::vector<TickEngine::Change> TickEngine::changes() const
{
    std::lock_guard<std::mutex> lock(capture_mutex_);
    return changes_;
}
