// The machine's timeline, counted in timer input cycles (rates.h), as an
// emulator of a one-CPU PC counts it.
//
// The present moves only on the program thread, the machine's CPU: at
// machine calls and inside the program's waits, through the runner the
// machine sets (it runs every tick due on the way, each at its moment, and
// moves the present). How far the present may go is the horizon, which the
// pace in force sets (pace/): the host clock's (HostPace), the sound card's
// (CardPace), or the scripted host's virtual clock (ScriptPace). A program
// that needs time beyond the horizon blocks ("parks", with the script
// pace) until the horizon moves; a scripted test can see that it is parked.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "machine/pace/host_pace.h"
#include "machine/pace/pace.h"
#include "machine/pace/script_pace.h"
#include "machine/rates.h"

class Clock {
public:
    static constexpr uint64_t kHz = rates::kTimerHz;
    using Pace = TimelinePace::Kind;

    // A clock of the host's pace or of the script's; a script clock stays
    // one (use_pace() and pace_by_host() leave it as it is).
    explicit Clock(Pace pace = Pace::host);

    // ---- the present (any thread may read it)
    uint64_t cycles() const { return present_.load(std::memory_order_acquire); }
    double now() const { return double(cycles()) / kHz; }   // machine seconds since power-on
    static uint64_t cycles_for(double seconds);

    // ---- the program thread
    // Lets machine time pass for `seconds`, running the machine on the way;
    // returns early when wake() is called. Throws MachineHalt when the
    // machine is switched off.
    void sleep_for(double seconds) { sleep_to(cycles() + cycles_for(seconds)); }
    void sleep_to(uint64_t end);   // the same, to a moment in cycles
    // The same, ending early when wake() was called after wakes() returned
    // `since`: a poll reads wakes() before it looks at the input, so that
    // input arriving in between ends the sleep at once.
    void sleep_to(uint64_t end, unsigned long since);
    unsigned long wakes() const;
    // The whole machine up to `target` cycles, or as far as the horizon
    // allows, without blocking; returns the present reached.
    uint64_t catch_up(uint64_t target);
    // Blocks until the horizon reaches `cycles` (a tick the program must
    // let run first). Input does not end this wait.
    void wait_horizon(uint64_t cycles);
    uint64_t horizon() const { return pace_.load(std::memory_order_acquire)->horizon(); }
    // True when the present may go as far as `target` now. The pace is
    // asked only when `target` passes the horizon it gave last: a batch of
    // ticks runs without a look at the host's clock for each.
    bool within_horizon(uint64_t target);

    // ---- the machine's wiring (before the program runs, or on its thread)
    // The runner moves the machine from the present to `target` (never
    // further), calling set_present() as it goes.
    void set_runner(std::function<void(uint64_t target)> runner);
    void set_present(uint64_t cycles);
    // The pace from the present on: `pace` (the card's, kept by the
    // caller), or the host clock's again.
    void use_pace(TimelinePace* pace);
    void pace_by_host();
    Pace pace() const { return pace_.load(std::memory_order_acquire)->kind(); }
    // The scripted host's virtual clock: pace() == Pace::script, without
    // asking a real pace for its kind (which looks at the host's clock).
    bool scripted() const { return script(); }
    // The batch of the pace in force, at most `limit` (0: no limit).
    void limit_batch(uint64_t limit) { batch_limit_.store(limit, std::memory_order_relaxed); }
    uint64_t batch() const;

    // ---- any thread
    void wake();   // ends current sleeps early (input arrived)
    void power_off();
    bool powered() const { return powered_.load(); }
    void check_power() const;   // throws MachineHalt when switched off

    // ---- the scripted host's virtual clock (Pace::script)
    // Raises the horizon to `cycles`.
    void allow_until(uint64_t cycles);
    uint64_t allowed() const { return script_.horizon(); }
    // True while the program thread is blocked for lack of machine time.
    bool parked() const;
    // Waits (host time, at most `host_timeout`) until the program thread is
    // parked at the horizon or `done()` holds. False on time-out.
    bool wait_parked(const std::function<bool()>& done, double host_timeout);
    // Wakes wait_parked() callers, for a program that ended.
    void notify_observers();

private:
    bool script() const { return &script_ == pace_.load(std::memory_order_acquire); }
    // Blocks until the horizon passes the present, wake() or power-off;
    // `need` is how far the caller wants to go.
    void block_locked(std::unique_lock<std::mutex>& lock, uint64_t need, unsigned long seen_wakes, bool wakeable);

    HostPace host_;
    ScriptPace script_;
    std::atomic<TimelinePace*> pace_;
    std::atomic<uint64_t> present_{0};
    std::atomic<uint64_t> batch_limit_{0};
    std::atomic<uint64_t> seen_horizon_{0};   // the horizon last given (0 after a change of pace)
    std::atomic<bool> powered_{true};
    mutable std::mutex mutex_;
    std::condition_variable cv_;          // the program thread waits here
    std::condition_variable observers_;   // the scripted host waits here
    unsigned long wake_count_ = 0;
    std::function<void(uint64_t)> runner_;   // set before the program runs
    bool parked_ = false;
};
