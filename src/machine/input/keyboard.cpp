/*
 * Carries key strokes and the Shift state from the host to the program's polls, guarded by mutex_.
 * The host side changes the state first, then reports to activity_ and wakes the clock, which ends
 * a sleep in read_key(). Both polls release the lock while they sleep, so that the host can add
 * input.
 */
#include "machine/input/keyboard.h"

namespace {
constexpr double POLL_WAIT = 0.001;   // machine seconds a poll waits when nothing is new
}

Keyboard::Keyboard(Clock& clock, BiosData& bios) : clock_(clock), bios_(bios), activity_(clock) {}

void Keyboard::host_key(int ascii, int scan)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A key that finds the buffer full is dropped without counting as input.
        if (buffer_.size() >= CAPACITY) return;
        buffer_.push_back({static_cast<uint8_t>(ascii), static_cast<uint8_t>(ascii ? 0 : scan)});
    }
    activity_.input_event(true);
    clock_.wake();
}

void Keyboard::host_shift(bool left, bool right)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An unchanged state is no input and must not restart the idle count.
        if (left == shift_left_ && right == shift_right_) return;
        shift_left_ = left;
        shift_right_ = right;
        bios_.set_shift(left, right);
    }
    activity_.input_event();
    clock_.wake();
}

bool Keyboard::key_available()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (waiting_locked()) return true;
    activity_.quiet_poll();
    lock.unlock();
    clock_.sleep_for(POLL_WAIT);
    lock.lock();
    return waiting_locked();
}

int Keyboard::read_key()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Read before the buffer: a key that lands after this ends the sleep.
        const unsigned long wakes = clock_.wakes();
        if (waiting_locked()) break;
        activity_.quiet_poll();
        lock.unlock();
        if (wait_hook_) wait_hook_();
        // One sleep until input comes; each millisecond of it counts as a
        // quiet poll, as polling would.
        const uint64_t now = clock_.cycles();
        {
            InputActivity::Waiting waiting_for_input(activity_, now, Clock::cycles_for(POLL_WAIT));
            // The end time is practically never reached; a wake after `wakes` was read ends the
            // sleep.
            clock_.sleep_to(~0ull >> 1, wakes);
        }
        lock.lock();
    }
    if (pending_scan_ >= 0) {
        int scan = pending_scan_;
        pending_scan_ = -1;
        return scan;
    }
    Stroke s = buffer_.front();
    buffer_.pop_front();
    // A stroke without ASCII takes two calls: with scan 72 this one returns 0 and the next returns
    // 72.
    if (s.ascii == 0) pending_scan_ = s.scan;
    return s.ascii;
}

void Keyboard::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    buffer_.clear();
    pending_scan_ = -1;
}

Keyboard::Waiting Keyboard::set_aside()
{
    std::lock_guard<std::mutex> lock(mutex_);
    Waiting out;
    for (const Stroke& s : buffer_) out.keys.emplace_back(s.ascii, s.scan);
    out.pending_scan = pending_scan_;
    buffer_.clear();
    pending_scan_ = -1;
    return out;
}

void Keyboard::put_back(const Waiting& waiting)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Keys that arrived since set_aside() are discarded, not merged.
    buffer_.clear();
    for (const auto& [ascii, scan] : waiting.keys) buffer_.push_back({ascii, scan});
    pending_scan_ = waiting.pending_scan;
}
