#include "machine/clock.h"

#include "machine/halt.h"

Clock::Clock(double scale) : scale_(scale > 0 ? scale : 1.0), start_(host_clock::now()) {}

double Clock::now() const
{
    std::chrono::duration<double> d = host_clock::now() - start_;
    return d.count() * scale_;
}

void Clock::sleep_until(double until)
{
    std::unique_lock<std::mutex> lock(mutex_);
    struct Asleep {
        std::atomic<int>& n;
        explicit Asleep(std::atomic<int>& count) : n(count) { ++n; }
        ~Asleep() { --n; }
    } asleep{sleepers_};
    unsigned long seen = wake_count_;
    for (;;) {
        if (!powered_) throw MachineHalt{1};
        double left = until - now();
        if (left <= 0 || wake_count_ != seen) return;
        cv_.wait_for(lock, std::chrono::duration<double>(left / scale_));
    }
}

void Clock::wake()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++wake_count_;
    }
    cv_.notify_all();
}

void Clock::power_off()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        powered_ = false;
    }
    cv_.notify_all();
}

void Clock::check_power() const
{
    if (!powered_) throw MachineHalt{1};
}
