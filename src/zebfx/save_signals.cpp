#include "zebfx/save_signals.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace {
const int SIGNALS[3] = {SIGTERM, SIGINT, SIGHUP};

// The temporary file's path, for the handler; armed while it may remove it.
char temp_path[PATH_MAX];
volatile sig_atomic_t armed = 0;

extern "C" void remove_temp(int signal)
{
    if (armed) ::unlink(temp_path);
    // SA_RESETHAND gave the signal its default action back: it ends zebfx
    // once this handler returns.
    ::raise(signal);
}

sigset_t signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : SIGNALS) sigaddset(&set, s);
    return set;
}
}   // namespace

SaveSignals::SaveSignals()
{
    const sigset_t set = signal_set();
    sigprocmask(SIG_BLOCK, &set, &old_mask_);
    struct sigaction act {};
    act.sa_handler = remove_temp;
    act.sa_flags = SA_RESETHAND;
    act.sa_mask = set;
    for (int i = 0; i < 3; ++i) {
        sigaction(SIGNALS[i], nullptr, &old_[i]);
        // A signal zebfx was started to ignore (nohup) stays ignored.
        if (old_[i].sa_handler != SIG_IGN) sigaction(SIGNALS[i], &act, nullptr);
    }
}

SaveSignals::~SaveSignals()
{
    hold();
    forget();
    for (int i = 0; i < 3; ++i) sigaction(SIGNALS[i], &old_[i], nullptr);
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
}

void SaveSignals::watch(const std::string& temp)
{
    // A path longer than the buffer cannot have been opened; it stays held.
    if (temp.size() >= sizeof temp_path) return;
    std::memcpy(temp_path, temp.c_str(), temp.size() + 1);
    armed = 1;
    const sigset_t set = signal_set();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void SaveSignals::hold()
{
    const sigset_t set = signal_set();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void SaveSignals::forget() { armed = 0; }
