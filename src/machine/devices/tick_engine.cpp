#include "machine/devices/tick_engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "machine/clock.h"
#include "machine/devices/interrupts.h"
#include "machine/devices/parallel_port.h"
#include "machine/devices/sound_blaster.h"
#include "machine/devices/timer_chip.h"
#include "machine/halt.h"

namespace {
constexpr uint64_t kHz = TimerChip::kInputHz;
constexpr double kDcCutoff = 5.0;
constexpr double kMinBatch = 0.002;   // host seconds between the thread's batches, at least
constexpr double kMaxSleep = 0.020;   // and at most (a restart or a stop wakes it at once)

double host_now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

TickEngine::TickEngine(Clock& clock, Interrupts& interrupts, TimerChip& timer, ParallelPort& lpt1,
                       ParallelPort& lpt2, SoundBlaster& sound_blaster)
    : clock_(clock), interrupts_(interrupts), timer_(timer), lpt1_(lpt1), lpt2_(lpt2),
      sound_blaster_(sound_blaster), left_(kAudioRate), right_(kAudioRate)
{
    next_due_ = timer_.divisor();
    timer_.set_on_restart([this] { restart_counter(); });
}

TickEngine::~TickEngine()
{
    stop();
    timer_.set_on_restart(nullptr);
}

void TickEngine::set_on_tick(std::function<void()> hook) { on_tick_ = std::move(hook); }

void TickEngine::set_between_ticks(std::function<void()> hook) { between_ticks_ = std::move(hook); }

void TickEngine::start_thread()
{
    stop();
    std::lock_guard<std::mutex> lock(drive_mutex_);
    stopping_ = false;
    thread_clock_base_ = clock_.now();
    thread_cycle_base_ = position_.load();
    driver_.store(Driver::thread);
    thread_ = std::thread(&TickEngine::thread_main, this);
}

void TickEngine::start_audio()
{
    stop();
    std::lock_guard<std::mutex> lock(drive_mutex_);
    stopping_ = false;
    audio_cycle_base_ = position_.load();
    audio_frame_base_ = left_.position();
    driver_.store(Driver::audio);
}

void TickEngine::stop()
{
    stopping_ = true;
    if (thread_.joinable()) clock_.wake();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(drive_mutex_);
    driver_.store(Driver::none);
}

bool TickEngine::keep_running() const { return !stopping_.load() && clock_.powered(); }

uint64_t TickEngine::now_cycles() const
{
    if (driver_.load() == Driver::thread) {
        double elapsed = std::max(0.0, clock_.now() - thread_clock_base_);
        return thread_cycle_base_ + static_cast<uint64_t>(elapsed * kHz);
    }
    return position_.load();
}

void TickEngine::restart_counter()
{
    restart_at_.store(now_cycles());
    restart_pending_.store(true);
    // The thread may be asleep until the old period's end. This runs on
    // the writing thread, which is awake, so the wake reaches the ticks.
    if (driver_.load() == Driver::thread) clock_.wake();
}

double TickEngine::seconds() const { return double(position_.load()) / kHz; }

void TickEngine::run_until(uint64_t end)
{
    while (keep_running()) {
        if (restart_pending_.load()) {
            uint64_t at = restart_at_.load();
            if (next_due_ > at) {
                restart_pending_.store(false);
                next_due_ = std::max(at, last_tick_) + timer_.divisor();
            }
        }
        if (next_due_ >= end) break;
        tick();
    }
    if (end > position_.load()) position_.store(end);
}

void TickEngine::tick()
{
    const uint64_t at = next_due_;
    bool ran = interrupts_.service(
        [this] {
            if (on_tick_) on_tick_();
            interrupts_.call(0x1C);
        },
        [this] { return keep_running(); });
    if (!ran) return;

    OutputRouter::Inputs in;
    in.lpt[0] = lpt1_.state();
    in.lpt[1] = lpt2_.state();
    SoundBlaster::State card = sound_blaster_.state();
    in.sound_blaster = card.speaker ? card.level : 128;
    in.sound_blaster_writes = card.levels_written;
    OutputRouter::Output routed = router_.route(in, at);
    const TickSample s = routed.heard;
    uint32_t divisor = timer_.divisor();

    for (int c = 0; c < 2; ++c)
        if (routed.updated[c]) {
            // Half the rate of this channel's writes; a first write, or one
            // after a long pause, counts as one per tick.
            uint64_t interval = at - last_update_[c];
            if (last_update_[c] == 0 || interval > 4ull * divisor) interval = divisor;
            cutoff_[c] = 0.5 * double(kHz) / double(interval);
            last_update_[c] = at;
        }
    if (driver_.load() == Driver::audio) {
        double frame = double(audio_frame_base_) + double(at - audio_cycle_base_) * kAudioRate / kHz + left_.reach();
        left_.step(frame, routed.held.left - 128, cutoff_[0]);
        right_.step(frame, routed.held.right - 128, cutoff_[1]);
    }
    {
        std::lock_guard<std::mutex> lock(capture_mutex_);
        if (capture_on_) {
            if (capture_.size() < kCaptureLimit)
                capture_.push_back(s);
            else
                capture_full_ = true;
        }
    }
    last_tick_ = at;
    next_due_ = at + divisor;
    ++ticks_;
    if (between_ticks_) between_ticks_();
}

void TickEngine::thread_main()
{
    try {
        while (!stopping_.load()) {
            {
                std::lock_guard<std::mutex> lock(drive_mutex_);
                uint64_t now = now_cycles();
                if (next_due_ <= now) {
                    note_late(double(now - next_due_) / kHz / clock_.scale());
                    // A machine that stood still (host suspended) does not
                    // replay the ticks it missed.
                    if (now - next_due_ > kHz) {
                        uint64_t d = timer_.divisor();
                        next_due_ += (now - next_due_) / d * d;
                    }
                }
                run_until(now + 1);
            }
            double now = clock_.now(), scale = clock_.scale();
            double due = thread_clock_base_ + (double(next_due_) - double(thread_cycle_base_)) / kHz;
            clock_.sleep_until(std::clamp(due, now + kMinBatch * scale, now + kMaxSleep * scale));
        }
    } catch (const MachineHalt&) {
        // switched off
    }
}

void TickEngine::render(int16_t* out, int frames)
{
    if (frames <= 0) return;
    std::lock_guard<std::mutex> lock(drive_mutex_);
    if (driver_.load() != Driver::audio) {
        std::fill(out, out + 2 * frames, int16_t{0});
        return;
    }
    const int64_t start = left_.position() - audio_frame_base_;
    const double began = host_now();

    try {
        run_until(audio_cycle_base_ + static_cast<uint64_t>(start + frames) * kHz / kAudioRate);
    } catch (...) {
        // the program stopped inside its handler; the sound goes on silent
    }

    mix_.resize(2 * static_cast<size_t>(frames));
    left_.read(mix_.data(), frames, 2);
    right_.read(mix_.data() + 1, frames, 2);
    static const double pole = std::exp(-2 * std::numbers::pi * kDcCutoff / kAudioRate);
    for (int i = 0; i < 2 * frames; ++i) {
        int c = i & 1;
        double x = mix_[i];
        double y = x - dc_in_[c] + pole * dc_out_[c];
        dc_in_[c] = x;
        dc_out_[c] = y;
        out[i] = static_cast<int16_t>(std::clamp(std::lround(y * 256.0), -32768l, 32767l));
    }
    double share = (host_now() - began) * kAudioRate / frames;
    std::lock_guard<std::mutex> s(stats_mutex_);
    stats_.frames += static_cast<uint64_t>(frames);
    stats_.worst_render = std::max(stats_.worst_render, share);
    if (share > 1.0) ++stats_.gaps;
}

void TickEngine::note_late(double host_seconds)
{
    std::lock_guard<std::mutex> lock(stats_mutex_);
    stats_.worst_late = std::max(stats_.worst_late, host_seconds);
    if (host_seconds > kGapSeconds) ++stats_.gaps;
}

TickEngine::Stats TickEngine::stats() const
{
    std::lock_guard<std::mutex> lock(stats_mutex_);
    Stats s = stats_;
    s.ticks = ticks_.load();
    return s;
}

void TickEngine::reset_stats()
{
    std::lock_guard<std::mutex> lock(stats_mutex_);
    stats_ = Stats{};
}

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
