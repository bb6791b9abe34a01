// Machine time. Runs at `scale` machine seconds per host second, so that
// tests can let delays and playback pass quickly. Every wait of the program
// thread goes through here, so that switching the machine off ends it.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class Clock {
public:
    explicit Clock(double scale = 1.0);

    double scale() const { return scale_; }
    double now() const;                 // machine seconds since power-on
    // Sleeps until machine time `until`, or until wake() is called.
    // Throws MachineHalt when the machine is switched off.
    void sleep_until(double until);
    void sleep_for(double seconds) { sleep_until(now() + seconds); }
    void wake();                        // ends current sleeps early (input arrived)
    int sleepers() const { return sleepers_.load(); }   // threads asleep in sleep_until now

    void power_off();
    bool powered() const { return powered_.load(); }
    void check_power() const;           // throws MachineHalt when switched off

private:
    using host_clock = std::chrono::steady_clock;
    double scale_;
    host_clock::time_point start_;
    std::atomic<bool> powered_{true};
    std::atomic<int> sleepers_{0};
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    unsigned long wake_count_ = 0;
};
