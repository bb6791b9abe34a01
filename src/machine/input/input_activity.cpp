/*
 * Counts the program's polls that found no input, so that another thread can wait until the
 * program is idle. Input and repeat answers reset the count, and during a timed wait the elapsed
 * clock cycles count as further polls. One mutex guards all of this state.
 */
#include "machine/input/input_activity.h"

#include <algorithm>
#include <chrono>

#include "machine/clock.h"

void InputActivity::input_event(bool is_key)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (is_key) ++key_events_;
    // No waiter is woken, since a reset cannot complete a wait for a higher count.
    quiet_ = 0;
}

uint64_t InputActivity::key_events() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return key_events_;
}

void InputActivity::quiet_poll()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++quiet_;
    }
    cv_.notify_all();
}

bool InputActivity::quiet_poll(uint64_t keys_seen)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Compared under the same lock as the count, so a key that arrived after the caller read
        // key_events() is not missed.
        if (key_events_ != keys_seen) return false;
        ++quiet_;
    }
    cv_.notify_all();
    return true;
}

void InputActivity::repeat_answered()
{
    std::lock_guard<std::mutex> lock(mutex_);
    quiet_ = 0;
}

void InputActivity::begin_wait(uint64_t start, uint64_t slice)
{
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_ = true;
    wait_start_ = start;
    // At least 1, because idle_polls_locked() divides by it.
    wait_slice_ = std::max<uint64_t>(slice, 1);
}

void InputActivity::end_wait()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A wait ends with input, a repeat answer or its own end; the first
        // two count afresh and the last is the end of one slice.
        waiting_ = false;
    }
    cv_.notify_all();
}

uint64_t InputActivity::idle_polls_locked() const
{
    // The caller holds mutex_. After input, a wait earns nothing until a quiet poll follows.
    if (!waiting_ || quiet_ == 0) return quiet_;
    const uint64_t now = clock_.cycles();
    // With quiet_ 1, start 1000, slice 100 and now 1350, the result is 1 + 3 = 4.
    return quiet_ + (now > wait_start_ ? (now - wait_start_) / wait_slice_ : 0);
}

uint64_t InputActivity::idle_polls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return idle_polls_locked();
}

bool InputActivity::wait_idle(uint64_t polls, double timeout_seconds, const std::function<bool()>& give_up)
{
    using clock = std::chrono::steady_clock;
    auto deadline =
        clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(timeout_seconds));
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (idle_polls_locked() >= polls) return true;
        auto now = clock::now();
        if (now >= deadline) return false;
        if (give_up) {
            // Unlocked so that give_up() may take its time or call back into this object; the
            // count is then read again, as it may have changed.
            lock.unlock();
            bool stop = give_up();
            lock.lock();
            if (stop) return false;
            if (idle_polls_locked() >= polls) return true;
        }
        // Passing cycles raise the count without a notification, so it is looked at again at least
        // every 5 ms or so.
        auto step = std::min<clock::duration>(deadline - now, std::chrono::milliseconds(5));
        cv_.wait_for(lock, step);
    }
}
