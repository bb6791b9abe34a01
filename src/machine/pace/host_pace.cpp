/*
 * Turns steady-clock time elapsed since begin() into timer cycles added to its starting present,
 * and a shortfall in cycles back into seconds to sleep.
 */
#include "machine/pace/host_pace.h"

namespace {
int64_t host_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}   // namespace

void HostPace::begin(uint64_t present)
{
    base_cycles_.store(present, std::memory_order_relaxed);
    // Stored last, with release: a horizon() that reads this time also sees the cycles stored
    // above.
    base_ns_.store(host_ns(), std::memory_order_release);
}

uint64_t HostPace::horizon() const
{
    const int64_t since = host_ns() - base_ns_.load(std::memory_order_acquire);
    // Rounded down: 10 ms gives 11931 cycles.
    const uint64_t ran = since > 0 ? static_cast<uint64_t>(double(since) * 1e-9 * double(rates::kTimerHz)) : 0;
    return base_cycles_.load(std::memory_order_relaxed) + ran;
}

double HostPace::host_wait(uint64_t need) const
{
    if (need >= kNever) return kUntilWoken;
    const uint64_t h = horizon();
    return need > h ? double(need - h) / double(rates::kTimerHz) : 0.0;
}
