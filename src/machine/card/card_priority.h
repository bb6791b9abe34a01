// The priority of the threads that carry the sound card's blocks (the
// callback's, and those SDL's audio driver starts for the device): they
// must run the moment the server asks, whatever else the host is busy
// with, as a sound server's clients do through rtkit. SCHED_FIFO 10 where
// the system grants it, else nice -11 (or more); a thread the system
// already runs real-time is left as it is.
//
// Real-time comes with rtkit's guard: a thread given it that runs 200 ms
// without sleeping (a driver's loop spinning) would hold a core from
// every normal thread, so the process's RLIMIT_RTTIME is set to 200 ms and
// SIGXCPU returns every thread raised here to the normal priority, and
// none is made real-time again.
#pragma once
#include <sys/types.h>

#include <vector>

namespace card_priority {

inline constexpr const char* kRealTime = "fifo 10";
inline constexpr const char* kRaised = "nice -11";
inline constexpr const char* kNormal = "normal";
inline constexpr const char* kTheSystems = "real-time already";

// Raises thread `tid` of this process; says what it runs at now (one of
// the names above).
const char* raise(pid_t tid);
// Every thread raise() changed runs at the normal priority again (before
// the driver that started them ends them: a loop that spins on its way out
// must not do so real-time).
void lower_all();
// True once the guard has found a thread running real-time without sleeping.
bool withdrawn();
// This process's threads, by id, in order.
std::vector<pid_t> threads();

}   // namespace card_priority
