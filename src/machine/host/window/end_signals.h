// The system's requests to end the editor, SIGTERM, SIGHUP and SIGINT,
// taken on a thread of their own rather than in a signal handler, so that
// what they lead to runs as ordinary code: the machine is asked to end the
// program, which finishes what it is doing and keeps its work first.
#pragma once
#include <functional>
#include <thread>

class EndSignals {
public:
    // Blocks the three signals in the calling thread and in every thread it
    // starts afterwards; call it first, before any other thread exists.
    // SIGPIPE is ignored: a closed terminal or pipe is no reason to lose
    // what is being kept.
    static void block();

    EndSignals() = default;
    ~EndSignals() { stop(); }
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Calls `on_signal` on the watching thread with the signal's number and
    // how many of the three have come so far (1 for the first). False when
    // the signals cannot be watched.
    bool start(std::function<void(int signal, int count)> on_signal);
    void stop();

private:
    std::thread thread_;
    int signal_fd_ = -1;
    int stop_fd_ = -1;
};
