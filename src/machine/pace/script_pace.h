// The scripted host's pace: a virtual clock that only the test moves
// (allow_until), exactly and at once, whatever the host's speed. A program
// that needs time beyond it parks until the test lets more pass.
#pragma once
#include <algorithm>
#include <atomic>

#include "machine/pace/pace.h"

class ScriptPace : public TimelinePace {
public:
    Kind kind() const override { return Kind::script; }
    uint64_t horizon() const override { return allowed_.load(std::memory_order_acquire); }
    double host_wait(uint64_t) const override { return kUntilWoken; }
    uint64_t batch() const override { return 1; }
    void begin(uint64_t) override {}

    // Raises the horizon to `cycles` (never lowers it). The clock wakes
    // the parked program (Clock::allow_until).
    void allow_until(uint64_t cycles)
    {
        uint64_t now = allowed_.load(std::memory_order_relaxed);
        while (now < cycles && !allowed_.compare_exchange_weak(now, cycles, std::memory_order_acq_rel)) {
        }
    }

private:
    std::atomic<uint64_t> allowed_{0};
};
