/*
 * Keeps a count of machine cycles that moves forward as far as a replaceable pace allows, and
 * blocks the program thread when it wants more. sleep_to() and wait_horizon() share one pattern:
 * run the machine up to the horizon through catch_up(), then wait in block_locked() and check
 * everything again. Other threads end those waits by changing state under the mutex and then
 * notifying. A second condition variable tells the scripted host when the program thread has
 * parked.
 */
#include "machine/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "machine/halt.h"

Clock::Clock(Pace pace) : pace_(pace == Pace::script ? static_cast<TimelinePace*>(&script_) : &host_)
{
    host_.begin(0);
}

// Rounds to the nearest cycle. The negated test also turns NaN into 0, along with zero and
// negative times.
uint64_t Clock::cycles_for(double seconds)
{
    if (!(seconds > 0)) return 0;
    return static_cast<uint64_t>(std::llround(seconds * double(kHz)));
}

void Clock::set_runner(std::function<void(uint64_t)> runner) { runner_ = std::move(runner); }

// The present never goes back: an earlier moment is ignored. The load and the store are separate
// steps, which relies on a single thread moving the present.
void Clock::set_present(uint64_t cycles)
{
    if (cycles > present_.load(std::memory_order_relaxed)) present_.store(cycles, std::memory_order_release);
}

void Clock::use_pace(TimelinePace* pace)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (script()) return;
        // Begun at the present before it is published, so that no reader gets a horizon from a
        // pace not yet started.
        pace->begin(cycles());
        pace_.store(pace, std::memory_order_release);
        // The old pace's horizon may lie beyond the new one's; 0 makes within_horizon() ask again.
        seen_horizon_.store(0, std::memory_order_relaxed);
    }
    cv_.notify_all();
}

void Clock::pace_by_host()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (script()) return;
        host_.begin(cycles());
        pace_.store(&host_, std::memory_order_release);
        seen_horizon_.store(0, std::memory_order_relaxed);
    }
    cv_.notify_all();
}

uint64_t Clock::batch() const
{
    const uint64_t own = pace_.load(std::memory_order_acquire)->batch();
    const uint64_t limit = batch_limit_.load(std::memory_order_relaxed);
    // With an own batch of 500, a limit of 200 gives 200 and a limit of 0 gives 500. At least 1,
    // so that a sleep always asks for some progress.
    return std::max<uint64_t>(limit ? std::min(own, limit) : own, 1);
}

// Called with the mutex held, which the wait releases. It may return before `need` is reached, so
// callers loop and check again.
void Clock::block_locked(std::unique_lock<std::mutex>& lock, uint64_t need, unsigned long seen, bool wakeable)
{
    if (script()) {
        // Set and announced under the mutex, so that wait_parked() sees the flag only once this
        // thread is waiting.
        parked_ = true;
        observers_.notify_all();
        cv_.wait(lock, [&] {
            return !powered_ || (wakeable && wake_count_ != seen) || script_.horizon() > cycles() || !script();
        });
        parked_ = false;
        return;
    }
    // A real pace moves by itself: sleep until it has moved far enough
    // (the pace's guess, checked again by the caller; a change of pace
    // wakes the sleep).
    const TimelinePace* pace = pace_.load(std::memory_order_acquire);
    const double wait = pace->host_wait(need);
    auto woken = [&] {
        return !powered_ || (wakeable && wake_count_ != seen) || pace != pace_.load(std::memory_order_acquire);
    };
    if (wait == TimelinePace::kUntilWoken)
        cv_.wait(lock, woken);
    else
        cv_.wait_for(lock, std::chrono::duration<double>(std::max(wait, 0.0001)), woken);
}

// After a horizon of 1,000, targets up to 1,000 pass without asking the pace; 1,001 asks it again.
// This relies on a pace's horizon not moving back.
bool Clock::within_horizon(uint64_t target)
{
    if (target <= seen_horizon_.load(std::memory_order_relaxed)) return true;
    const uint64_t h = horizon();
    seen_horizon_.store(h, std::memory_order_relaxed);
    return target <= h;
}

// Runs without the mutex, since the runner may take long or call methods that lock it. The result
// can fall short of `target`, so callers compare.
uint64_t Clock::catch_up(uint64_t target)
{
    if (!powered_) throw MachineHalt{1};
    pace_.load(std::memory_order_acquire)->tend();
    target = std::min(target, horizon());
    if (target > cycles()) {
        if (runner_)
            runner_(target);
        else
            set_present(target);
    }
    return cycles();
}

unsigned long Clock::wakes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return wake_count_;
}

// Wakes counted before this call do not end the sleep.
void Clock::sleep_to(uint64_t end) { sleep_to(end, wakes()); }

void Clock::sleep_to(uint64_t end, unsigned long seen)
{
    for (;;) {
        {
            // Input seen first: time must not run on past it.
            std::lock_guard<std::mutex> lock(mutex_);
            if (!powered_) throw MachineHalt{1};
            if (wake_count_ != seen) return;
        }
        catch_up(end);
        std::unique_lock<std::mutex> lock(mutex_);
        if (!powered_) throw MachineHalt{1};
        // Checked again because a wake may have come while the machine ran unlocked.
        if (cycles() >= end || wake_count_ != seen) return;
        // A real pace: wait for at least a whole batch, whatever this sleep
        // needs, so that the next short sleeps find the horizon ahead; a
        // pace that needs no feeding lets a longer sleep be one.
        uint64_t need = end;
        if (!script()) {
            const TimelinePace* pace = pace_.load(std::memory_order_acquire);
            // At 1,000 with a batch of 500, a sleep to 1,200 waits for 1,500. A sleep to 5,000
            // also waits for 1,500, or for 5,000 if the pace wants no batches.
            need = cycles() + batch();
            if (!pace->wants_batches()) need = std::max(need, end);
        }
        if (script() ? horizon() > cycles() : horizon() >= need) continue;   // moved on meanwhile
        block_locked(lock, need, seen, true);
    }
}

void Clock::wait_horizon(uint64_t target)
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (!powered_) throw MachineHalt{1};
        if (horizon() >= target) return;
        // Parked: everything up to the horizon has run.
        if (script() && script_.horizon() > cycles()) {
            lock.unlock();
            catch_up(target);
            lock.lock();
            continue;
        }
        block_locked(lock, target, wake_count_, false);
    }
}

void Clock::wake()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A count rather than a flag: a sleeper compares it with the value it read earlier, so a
        // wake that comes before it blocks is not lost.
        ++wake_count_;
    }
    cv_.notify_all();
}

void Clock::power_off()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Changed under the mutex although atomic, so that it cannot fall between a waiter's check
        // and its sleep.
        powered_ = false;
    }
    cv_.notify_all();
    observers_.notify_all();
}

void Clock::check_power() const
{
    if (!powered_) throw MachineHalt{1};
}

void Clock::allow_until(uint64_t cycles)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        script_.allow_until(cycles);
    }
    cv_.notify_all();
}

bool Clock::parked() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return parked_;
}

// parked_ can stay true for a moment after allow_until(): parked at 1,000 with the horizon raised
// to 2,000, the comparison keeps this waiting. Power-off also gives true. done() runs with the
// mutex held, so it must not call methods that lock it.
bool Clock::wait_parked(const std::function<bool()>& done, double host_timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return observers_.wait_for(lock, std::chrono::duration<double>(host_timeout),
                               [&] { return !powered_ || done() || (parked_ && cycles() >= script_.horizon()); });
}

void Clock::notify_observers()
{
    {
        // Taken and released with nothing inside: an observer that has just found done() false is
        // asleep by then, and so gets the notification.
        std::lock_guard<std::mutex> lock(mutex_);
    }
    observers_.notify_all();
}
