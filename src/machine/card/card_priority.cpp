/*
 * Moves single threads to SCHED_FIFO or, where that is refused, to a lower nice value, and can
 * take it back. raise() leaves a real-time thread alone, then tries the two steps in turn and
 * notes the thread it changed in a table of atomic slots. lower_all() and the SIGXCPU handler both
 * empty that table; the handler also sets a flag that closes the real-time step to later calls.
 * The guard is installed before the first attempt at real-time.
 */
#include "machine/card/card_priority.h"

#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace card_priority {
namespace {
constexpr int kRealTimePriority = 10;
constexpr int kNice = -11;
constexpr rlim_t kRunWithoutSleep = 200000;   // µs, as rtkit asks of its clients

// The threads raise() changed, for lower_all() and for the guard, whose
// handler runs on whichever thread the signal finds: lock-free slots.
constexpr int kSlots = 32;
std::atomic<pid_t> raised_threads[kSlots];
std::atomic<bool> withdrawn_now{false};
std::once_flag guard_once;

bool real_time(pid_t tid)
{
    const int policy = sched_getscheduler(tid);
    if (policy < 0) return false;
    // The kernel reports the reset-on-fork flag within the policy: FIFO, 1, reads back as
    // 40000001h and would match neither name unmasked.
    const int base = policy & ~SCHED_RESET_ON_FORK;
    return base == SCHED_FIFO || base == SCHED_RR;
}

void lower(pid_t tid)
{
    sched_param normal{};
    sched_setscheduler(tid, SCHED_OTHER, &normal);
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), 0);
}

void lower_remembered()
{
    // The exchange takes each id out in one step, so a signal arriving in the middle of
    // lower_all() does not lower the same entry twice.
    for (std::atomic<pid_t>& slot : raised_threads)
        if (const pid_t tid = slot.exchange(0, std::memory_order_acq_rel); tid != 0) lower(tid);
}

// SIGXCPU: a real-time thread of this process ran kRunWithoutSleep without
// sleeping (the signal mostly finds that thread itself).
void on_cpu_limit(int)
{
    // Set before the lowering, so that a raise() starting meanwhile already finds real-time
    // closed.
    withdrawn_now.store(true, std::memory_order_release);
    lower_remembered();
    if (real_time(0)) lower(gettid());
}

void install_guard()
{
    struct sigaction act {};
    act.sa_handler = on_cpu_limit;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    sigaction(SIGXCPU, &act, nullptr);
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) == 0 &&
        (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kRunWithoutSleep)) {
        // A lower soft limit is left alone by the test above. With a hard limit of 150000 the soft
        // one becomes 150000, since it may not exceed it.
        limit.rlim_cur =
            limit.rlim_max == RLIM_INFINITY ? kRunWithoutSleep : std::min(kRunWithoutSleep, limit.rlim_max);
        setrlimit(RLIMIT_RTTIME, &limit);
    }
}

void remember(pid_t tid)
{
    // A thread first niced and later made real-time is already here and must not take a second
    // slot.
    for (std::atomic<pid_t>& slot : raised_threads)
        if (slot.load(std::memory_order_acquire) == tid) return;
    for (std::atomic<pid_t>& slot : raised_threads) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, tid, std::memory_order_acq_rel)) return;
    }
}
}   // namespace

const char* raise(pid_t tid)
{
    if (real_time(tid)) {
        sched_param now{};
        const bool ours = (sched_getscheduler(tid) & ~SCHED_RESET_ON_FORK) == SCHED_FIFO &&
                          sched_getparam(tid, &now) == 0 && now.sched_priority == kRealTimePriority;
        return ours ? kRealTime : kTheSystems;
    }
    if (!withdrawn() && std::getenv("ZEB_NO_RT") == nullptr) {
        std::call_once(guard_once, install_guard);
        sched_param param{};
        param.sched_priority = kRealTimePriority;
        if (sched_setscheduler(tid, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0) {
            remember(tid);
            return kRealTime;
        }
    }
    // Never lower: SDL raises its own audio thread's nice further where it can.
    errno = 0;
    // -1 is both a valid nice value and the error return; errno, cleared first, tells them apart.
    // A thread at -15 passes the test and keeps its value.
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno == 0 && nice <= kNice) return kRaised;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), kNice) == 0) {
        remember(tid);
        return kRaised;
    }
    return kNormal;
}

void lower_all() { lower_remembered(); }

bool withdrawn() { return withdrawn_now.load(std::memory_order_acquire); }

std::vector<pid_t> threads()
{
    std::vector<pid_t> ids;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ids.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
        closedir(dir);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

}   // namespace card_priority
