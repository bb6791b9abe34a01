// zebfx's save under SIGTERM, SIGINT and SIGHUP: the temporary file is
// never left behind. While it is made, and while it is renamed over OUT,
// the signals wait; in between, one removes it and then ends zebfx as it
// would have ended anyway.
#pragma once
#include <signal.h>

#include <string>

class SaveSignals {
public:
    SaveSignals();    // the handlers in place, the signals held
    ~SaveSignals();   // the signals as they were (one that came meanwhile then acts)
    SaveSignals(const SaveSignals&) = delete;
    SaveSignals& operator=(const SaveSignals&) = delete;

    void watch(const std::string& temp);   // removed by a signal from now on; the signals let through
    void hold();                           // the signals held again
    void forget();                         // the file is no longer ours to remove

private:
    struct sigaction old_[3];
    sigset_t old_mask_;
};
