// The host's requests that the program end: the window's close button and
// the system's signals (SIGTERM, SIGHUP, SIGINT). A host raises them from
// any thread and never waits for the program; the program meets them at
// its own polls (see Machine::take_end_request), through the routine it
// installed for them.
#pragma once
#include <atomic>

#include "machine/machine.h"

class EndRequests {
public:
    // Any thread.
    void request(desktop::End why);
    bool pending() const { return pending_.load(std::memory_order_acquire) != 0; }

    // The program thread.
    void set_handler(desktop::EndHandler handler) { handler_ = handler; }
    desktop::EndHandler handler() const { return handler_; }
    // The request to hand to the program now, if any: a signal, unless one
    // is being handled; a close, unless anything is (a close that comes
    // while one is asked about is the same question, and is dropped).
    bool take(desktop::End& why);
    void done(desktop::End why);   // the program's routine has returned (or the program ended)

private:
    static unsigned bit(desktop::End why) { return why == desktop::End::signal ? 2u : 1u; }
    std::atomic<unsigned> pending_{0};
    unsigned running_ = 0;
    desktop::EndHandler handler_ = nullptr;
};
