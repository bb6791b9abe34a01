// The timer's scheduler: timer channel 0's interrupts on the machine's
// timeline.
//
// Runs on the program thread, the machine's CPU, as the timeline moves
// (Clock's runner): each tick at its due moment, first the on_tick hook
// (the BIOS raising its tick count), then the handler on vector 1Ch, then
// the after_tick observer (a test's capture). While the program has
// interrupts disabled a due tick waits, and runs at the first moment after
// enable(). The period after a tick is the divisor in force at that tick;
// a count loaded after a control word starts a fresh period at once, as
// the chip does.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

class Clock;
class Interrupts;
class TimerChip;

class TickEngine {
public:
    TickEngine(Clock& clock, Interrupts& interrupts, TimerChip& timer);
    ~TickEngine();
    TickEngine(const TickEngine&) = delete;
    TickEngine& operator=(const TickEngine&) = delete;

    void set_on_tick(std::function<void()> hook);
    void set_after_tick(std::function<void(uint64_t at)> observer);

    // ---- the program thread
    // Moves the timeline to `target`: every tick due before it, at most
    // `max_ticks` of them (the present then stays at the last one's moment).
    void run_until(uint64_t target, uint64_t max_ticks = ~0ull);
    uint64_t next_due() const { return next_due_; }

    // ---- any thread
    uint64_t ticks() const { return ticks_.load(std::memory_order_relaxed); }

private:
    void restart_counter();   // the timer's hook
    void tick(uint64_t at);

    Clock& clock_;
    Interrupts& interrupts_;
    TimerChip& timer_;
    std::function<void()> on_tick_;
    std::function<void(uint64_t)> after_tick_;
    uint64_t next_due_ = 0;
    std::atomic<uint64_t> ticks_{0};   // written by the program thread only
};
