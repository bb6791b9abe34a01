/*
 * Moves machine time forward on the program thread, never past the horizon its pace allows. Sleeps
 * call catch_up(), which has the runner execute what is due, and block when the horizon is used
 * up. One mutex guards the horizon, wake count and runner, while the present, pace and power flag
 * are atomics. Other threads raise the horizon, wake sleepers or switch off, and then notify the
 * condition variables.
 */
#include "machine/clock.h"

#include <algorithm>
#include <cmath>

#include "machine/halt.h"

Clock::Clock(Pace pace) : pace_(pace), host_base_(host_clock::now()) {}

uint64_t Clock::cycles_for(double seconds)
{
    // Written as a negation so that NaN gives 0 too, as zero and negative times do.
    if (!(seconds > 0)) return 0;
    return static_cast<uint64_t>(std::llround(seconds * double(kHz)));
}

void Clock::set_runner(std::function<void(uint64_t)> runner)
{
    std::lock_guard<std::mutex> lock(mutex_);
    runner_ = std::move(runner);
}

void Clock::set_present(uint64_t cycles)
{
    // The present never goes back; an earlier or equal moment is ignored.
    if (cycles > present_.load(std::memory_order_relaxed)) present_.store(cycles, std::memory_order_release);
}

void Clock::pace_by_card(std::function<uint64_t()> horizon, std::function<double(uint64_t)> host_wait)
{
    std::lock_guard<std::mutex> lock(mutex_);
    card_horizon_ = std::move(horizon);
    card_wait_ = std::move(host_wait);
    if (pace_.load() != Pace::script) pace_.store(Pace::card);
    cv_.notify_all();
}

void Clock::pace_by_host()
{
    std::lock_guard<std::mutex> lock(mutex_);
    card_horizon_ = nullptr;
    card_wait_ = nullptr;
    // Both bases are taken together, so the host horizon starts at the present and does not jump.
    host_base_ = host_clock::now();
    host_base_cycles_ = present_.load();
    if (pace_.load() != Pace::script) pace_.store(Pace::host);
    cv_.notify_all();
}

uint64_t Clock::horizon() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return horizon_locked();
}

uint64_t Clock::horizon_locked() const
{
    switch (pace_.load()) {
    case Pace::script: return script_horizon_;
    // The card's callback runs with mutex_ held, so it must not call a Clock method that takes the
    // lock.
    case Pace::card: return card_horizon_ ? card_horizon_() : present_.load();
    case Pace::host:
    default: {
        std::chrono::duration<double> d = host_clock::now() - host_base_;
        // Half a host second past the base adds 596,591 cycles.
        return host_base_cycles_ + static_cast<uint64_t>(std::max(0.0, d.count()) * double(kHz));
    }
    }
}

double Clock::host_seconds_until(uint64_t cycles) const
{
    if (pace_.load() == Pace::card && card_wait_) return card_wait_(cycles);
    uint64_t h = horizon_locked();
    return cycles > h ? double(cycles - h) / double(kHz) : 0.0;
}

void Clock::block_locked(std::unique_lock<std::mutex>& lock, uint64_t need, unsigned long seen, bool wakeable)
{
    // Call with `lock` held; the wait releases it and takes it again. Returning does not mean
    // `need` was reached, so callers loop and test again.
    if (pace_.load() == Pace::script) {
        parked_ = true;
        observers_.notify_all();
        cv_.wait(lock, [&] {
            return !powered_ || (wakeable && wake_count_ != seen) || script_horizon_ > present_.load() ||
                   pace_.load() != Pace::script;
        });
        parked_ = false;
        return;
    }
    // A real pace moves by itself: sleep until it has moved far enough
    // (a guess from the host clock, checked again by the caller; a change
    // of pace wakes the sleep).
    double wait = std::clamp(host_seconds_until(need), 0.0001, 0.100);
    // The clamp keeps a guess of 0 from spinning and has the caller look again after about 100 ms
    // at most.
    cv_.wait_for(lock, std::chrono::duration<double>(wait),
                 [&] { return !powered_ || (wakeable && wake_count_ != seen); });
}

uint64_t Clock::catch_up(uint64_t target)
{
    std::function<void(uint64_t)> runner;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!powered_) throw MachineHalt{1};
        target = std::min(target, horizon_locked());
        // The runner is copied and called after the lock is released: it calls back into the
        // clock, and mutex_ cannot be locked twice by one thread.
        runner = runner_;
    }
    if (target > cycles()) {
        if (runner)
            runner(target);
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

void Clock::set_batch(uint64_t cycles) { batch_.store(std::max<uint64_t>(cycles, 1), std::memory_order_relaxed); }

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
        if (cycles() >= end || wake_count_ != seen) return;
        // The horizon may have moved since catch_up() looked; running on avoids a needless block.
        if (horizon_locked() > cycles()) continue;   // moved on meanwhile
        // A real pace: wait for a whole batch, whatever this sleep needs,
        // so that the next short sleeps find the horizon ahead.
        uint64_t need = end;
        // With the default batch of 4772 cycles, one wait covers four sleeps of 1 ms (1193 cycles
        // each).
        if (pace_.load() != Pace::script) need = cycles() + batch();
        block_locked(lock, need, seen, true);
    }
}

void Clock::wait_horizon(uint64_t target)
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (!powered_) throw MachineHalt{1};
        if (horizon_locked() >= target) return;
        // Parked: everything up to the horizon has run.
        if (pace_.load() == Pace::script && script_horizon_ > cycles()) {
            // catch_up() takes the lock itself. Without this step block_locked() would return at
            // once, as the horizon is already past the present, and the loop would spin.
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
        // The horizon only rises; a smaller value changes nothing.
        script_horizon_ = std::max(script_horizon_, cycles);
    }
    cv_.notify_all();
}

uint64_t Clock::allowed() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return script_horizon_;
}

bool Clock::parked() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return parked_;
}

bool Clock::wait_parked(const std::function<bool()>& done, double host_timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // parked_ stays true until the program thread wakes, so after allow_until() the present must
    // also have reached the new horizon. done() runs under mutex_ and must not call a locking
    // Clock method.
    return observers_.wait_for(lock, std::chrono::duration<double>(host_timeout),
                               [&] { return !powered_ || done() || (parked_ && present_.load() >= script_horizon_); });
}

void Clock::notify_observers()
{
    {
        // Taking the lock, even for nothing, makes sure a waiter that has just tested its
        // condition is really asleep before the notification; otherwise it could miss it.
        std::lock_guard<std::mutex> lock(mutex_);
    }
    observers_.notify_all();
}
