// Exact moments of the machine's timeline for scripted tests, in timer
// input cycles (1,193,182 a second).
#pragma once
#include <cstdint>

#include "machine/clock.h"
#include "machine/host/script/script_host.h"
#include "machine/machine_impl.h"

// The present: where the program is parked after any wait.
inline uint64_t cycles_now(ScriptHost& host) { return host.machine().clock.cycles(); }

// Lets machine time pass up to exactly `cycles` (nothing when it is already there).
inline void wait_until(ScriptHost& host, uint64_t cycles)
{
    const uint64_t allowed = host.machine().clock.allowed();
    if (cycles > allowed) host.wait(double(cycles - allowed) / double(Clock::kHz));
}
