/*
 * Keeps the requests as bits, so repeats of one kind merge: request() sets a bit, take() moves it
 * from pending_ to running_, and done() clears it there.
 */
#include "machine/desktop/end_requests.h"

void EndRequests::request(desktop::End why) { pending_.fetch_or(bit(why), std::memory_order_acq_rel); }

bool EndRequests::take(desktop::End& why)
{
    const unsigned signal = bit(desktop::End::signal), close = bit(desktop::End::close);
    const unsigned pending = pending_.load(std::memory_order_acquire);
    // A signal that comes while one is being handled stays pending until done().
    if ((pending & signal) && !(running_ & signal)) {
        pending_.fetch_and(~signal, std::memory_order_acq_rel);
        running_ |= signal;
        why = desktop::End::signal;
        return true;
    }
    if (!(pending & close)) return false;
    pending_.fetch_and(~close, std::memory_order_acq_rel);
    if (running_ != 0) return false;
    running_ |= close;
    why = desktop::End::close;
    return true;
}

void EndRequests::done(desktop::End why) { running_ &= ~bit(why); }
