// The machine's timeline, counted in timer input cycles (1,193,182 a
// second), as an emulator of a one-CPU PC counts it.
//
// The present moves only on the program thread, the machine's CPU: at
// machine calls and inside the program's waits, through the runner the
// machine sets (it runs every tick due on the way, each at its moment, and
// moves the present). How far the present may go is the horizon, set by
// the pace:
//   - host:   the host clock (a machine without a sound card);
//   - card:   the sound card's consumption plus a bounded lead (see
//             machine/devices/audio_ring.h), so that the timeline never
//             drifts from the card;
//   - script: a virtual clock that only the scripted host moves (wait()),
//             exactly and at once, whatever the host's speed.
// A program that needs time beyond the horizon blocks ("parks") until the
// horizon moves; a scripted test can see that it is parked.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class Clock {
public:
    static constexpr uint64_t kHz = 1193182;
    // Real paces: a blocked program thread waits until the horizon is this
    // much machine time ahead (the batch) and then runs it at once, so that
    // a program that polls or sleeps in short steps wakes the host in
    // batches, not at every step. The machine sets it from its pace.
    static constexpr uint64_t kBatchCycles = kHz / 250;   // 4 ms, the default
    enum class Pace { host, card, script };

    explicit Clock(Pace pace = Pace::host);

    // ---- the present (any thread may read it)
    uint64_t cycles() const { return present_.load(std::memory_order_acquire); }
    double now() const { return double(cycles()) / kHz; }   // machine seconds since power-on
    static uint64_t cycles_for(double seconds);

    // ---- the program thread
    // Lets machine time pass until `until` (machine seconds), running the
    // machine on the way; returns early when wake() is called. Throws
    // MachineHalt when the machine is switched off.
    void sleep_until(double until) { sleep_to(cycles_for(until)); }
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
    uint64_t horizon() const;

    // ---- the machine's wiring
    // The runner moves the machine from the present to `target` (never
    // further), calling set_present() as it goes.
    void set_runner(std::function<void(uint64_t target)> runner);
    void set_present(uint64_t cycles);
    // The card pace: `horizon` tells how far the card lets the timeline
    // run now; `host_wait` how many host seconds until it lets it reach a
    // given point (a guess; the wait is repeated until it does).
    void pace_by_card(std::function<uint64_t()> horizon, std::function<double(uint64_t)> host_wait);
    void pace_by_host();   // from the present on (a script pace stays a script pace)
    void set_batch(uint64_t cycles);
    uint64_t batch() const { return batch_.load(std::memory_order_relaxed); }
    Pace pace() const { return pace_.load(); }

    // ---- any thread
    void wake();   // ends current sleeps early (input arrived)
    void power_off();
    bool powered() const { return powered_.load(); }
    void check_power() const;   // throws MachineHalt when switched off

    // ---- the scripted host's virtual clock (Pace::script)
    // Raises the horizon to `cycles`.
    void allow_until(uint64_t cycles);
    uint64_t allowed() const;
    // True while the program thread is blocked for lack of machine time.
    bool parked() const;
    // Waits (host time, at most `host_timeout`) until the program thread is
    // parked at the horizon or `done()` holds. False on time-out.
    bool wait_parked(const std::function<bool()>& done, double host_timeout);
    // Wakes wait_parked() callers, for a program that ended.
    void notify_observers();

private:
    using host_clock = std::chrono::steady_clock;
    uint64_t horizon_locked() const;
    double host_seconds_until(uint64_t cycles) const;
    // Blocks until the horizon passes the present, wake() or power-off;
    // `need` is how far the caller wants to go.
    void block_locked(std::unique_lock<std::mutex>& lock, uint64_t need, unsigned long seen_wakes, bool wakeable);

    std::atomic<uint64_t> present_{0};
    std::atomic<Pace> pace_;
    std::atomic<uint64_t> batch_{kBatchCycles};
    std::atomic<bool> powered_{true};
    mutable std::mutex mutex_;
    std::condition_variable cv_;          // the program thread waits here
    std::condition_variable observers_;   // the scripted host waits here
    unsigned long wake_count_ = 0;
    std::function<void(uint64_t)> runner_;
    // host pace: present = host_base_cycles_ + host seconds since host_base_
    host_clock::time_point host_base_;
    uint64_t host_base_cycles_ = 0;
    std::function<uint64_t()> card_horizon_;
    std::function<double(uint64_t)> card_wait_;
    uint64_t script_horizon_ = 0;
    bool parked_ = false;
};
