/*
 * Turns signals into ordinary calls: a thread sleeps in poll() on a signalfd and an eventfd, and
 * calls on_signal with what it reads. block() has to come first, because a signal left unblocked
 * takes its normal action instead of waiting for the signalfd. stop() wakes the thread through the
 * eventfd and joins it before closing the descriptors it polls.
 */
#include "machine/host/window/end_signals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace {
sigset_t end_set()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    return set;
}
}   // namespace

void EndSignals::block()
{
    const sigset_t set = end_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
}

bool EndSignals::start(std::function<void(int signal, int count)> on_signal)
{
    // Ends an earlier watch first: assigning over a joinable std::thread would terminate the
    // process.
    stop();
    const sigset_t set = end_set();
    signal_fd_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
    if (signal_fd_ < 0 || stop_fd_ < 0) {
        stop();
        return false;
    }
    thread_ = std::thread([this, on_signal = std::move(on_signal)] {
        int count = 0;
        for (;;) {
            pollfd fds[2] = {{signal_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Tested before the signal is read, so a stop wins when both are ready.
            if (fds[1].revents) return;
            signalfd_siginfo info{};
            if (::read(signal_fd_, &info, sizeof info) != sizeof info) continue;
            on_signal(static_cast<int>(info.ssi_signo), ++count);
        }
    });
    return true;
}

void EndSignals::stop()
{
    if (thread_.joinable()) {
        const uint64_t one = 1;
        if (::write(stop_fd_, &one, sizeof one) != sizeof one) {
            // Left to the thread, which ends with the process.
            thread_.detach();
            signal_fd_ = stop_fd_ = -1;
            return;
        }
        thread_.join();
    }
    if (signal_fd_ >= 0) ::close(signal_fd_);
    if (stop_fd_ >= 0) ::close(stop_fd_);
    signal_fd_ = stop_fd_ = -1;
}
