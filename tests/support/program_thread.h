// A program's part of a test on a thread of its own, over a script-paced
// clock that only the test moves. The test lets machine time pass up to a
// moment and waits until the program is parked there, needing more; input
// given then is taken in at exactly that moment. Host time serves only as
// a guard against a program that never parks.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "machine/clock.h"
#include "machine/halt.h"

constexpr double kHostGuard = 10.0;   // seconds: only a broken program takes this long

class ProgramThread {
public:
    ProgramThread(Clock& clock, std::function<void()> body) : clock_(clock), body_(std::move(body))
    {
        thread_ = std::thread([this] {
            try {
                body_();
            } catch (const MachineHalt&) {
                halted_ = true;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ended_ = true;
            }
            end_.notify_all();
            clock_.notify_observers();
        });
    }
    // A program still waiting is switched off.
    ~ProgramThread()
    {
        if (!ended_) clock_.power_off();
        thread_.join();
    }
    ProgramThread(const ProgramThread&) = delete;
    ProgramThread& operator=(const ProgramThread&) = delete;

    // Lets machine time pass up to `cycles`; true once the program is
    // parked there or has ended.
    bool run_to(uint64_t cycles)
    {
        clock_.allow_until(cycles);
        return clock_.wait_parked([this] { return ended_.load(); }, kHostGuard);
    }
    // Lets the program run to its end (or, switched off, waits for it).
    bool finish()
    {
        clock_.allow_until(~0ull);
        std::unique_lock<std::mutex> lock(mutex_);
        return end_.wait_for(lock, std::chrono::duration<double>(kHostGuard), [this] { return ended_.load(); });
    }
    bool ended() const { return ended_; }
    bool halted() const { return halted_; }   // ended by power-off

private:
    Clock& clock_;
    std::function<void()> body_;
    std::atomic<bool> ended_{false}, halted_{false};
    std::mutex mutex_;
    std::condition_variable end_;
    std::thread thread_;
};

// What the program saw, with the moment (cycles) it saw it, written on the
// program thread and read by the test.
template <class T>
class Journal {
public:
    struct Entry {
        uint64_t at;
        T value;
    };
    void add(uint64_t at, T value)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            entries_.push_back({at, value});
        }
        cv_.notify_all();
    }
    // Waits until there are `n` entries: the program has answered input
    // given while it was parked (no machine time passes meanwhile).
    bool wait_for(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, std::chrono::duration<double>(kHostGuard), [&] { return entries_.size() >= n; });
    }
    std::vector<Entry> entries() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }
    size_t size() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_.size();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Entry> entries_;
};
