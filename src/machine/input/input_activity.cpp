#include "machine/input/input_activity.h"

#include <algorithm>
#include <chrono>

void InputActivity::input_event(bool is_key)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (is_key) ++key_events_;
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

uint64_t InputActivity::idle_polls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return quiet_;
}

bool InputActivity::wait_idle(uint64_t polls, double timeout_seconds, const std::function<bool()>& give_up)
{
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                       std::chrono::duration<double>(timeout_seconds));
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (quiet_ >= polls) return true;
        auto now = clock::now();
        if (now >= deadline) return false;
        if (give_up) {
            lock.unlock();
            bool stop = give_up();
            lock.lock();
            if (stop) return false;
            if (quiet_ >= polls) return true;
        }
        auto step = std::min<clock::duration>(deadline - now, std::chrono::milliseconds(5));
        cv_.wait_for(lock, step);
    }
}
