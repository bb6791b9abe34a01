#include "machine/devices/tick_engine.h"

#include <algorithm>

#include "machine/clock.h"
#include "machine/devices/interrupts.h"
#include "machine/devices/timer_chip.h"

TickEngine::TickEngine(Clock& clock, Interrupts& interrupts, TimerChip& timer)
    : clock_(clock), interrupts_(interrupts), timer_(timer)
{
    next_due_ = clock_.cycles() + timer_.divisor();
    timer_.set_on_restart([this] { restart_counter(); });
}

TickEngine::~TickEngine() { timer_.set_on_restart(nullptr); }

void TickEngine::set_on_tick(std::function<void()> hook) { on_tick_ = std::move(hook); }

void TickEngine::set_after_tick(std::function<void(uint64_t)> observer) { after_tick_ = std::move(observer); }

void TickEngine::restart_counter() { next_due_ = clock_.cycles() + timer_.divisor(); }

void TickEngine::run_until(uint64_t target, uint64_t max_ticks)
{
    uint64_t ran = 0;
    while (next_due_ < target && ran < max_ticks) {
        if (!interrupts_.enabled()) break;   // held until enable()
        uint64_t at = std::max(next_due_, clock_.cycles());
        clock_.set_present(at);
        tick(at);
        ++ran;
    }
    if (ran == max_ticks && next_due_ < target) return;   // the program runs before the next one
    clock_.set_present(target);
}

void TickEngine::tick(uint64_t at)
{
    interrupts_.service([this] {
        if (on_tick_) on_tick_();
        interrupts_.call(0x1C);
    });
    if (after_tick_) after_tick_(at);
    // The period after a tick is the divisor in force then; a restart
    // inside the handler has already set the next moment.
    if (next_due_ <= at) next_due_ += timer_.divisor();
    if (next_due_ <= at) next_due_ = at + timer_.divisor();   // held long (interrupts off)
    ticks_.store(ticks_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
