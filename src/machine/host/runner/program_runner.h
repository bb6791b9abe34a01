// The machine's CPU: the program runs on a thread of its own, as both hosts
// run it. A program ends by returning (status 1, as its exit does) or by the
// machine halting it (MachineHalt, with its status); then `ended` is called
// on that thread with the status.
#pragma once
#include <atomic>
#include <functional>
#include <thread>

class ProgramRunner {
public:
    ProgramRunner() = default;
    ~ProgramRunner() { join(); }
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    void start(void (*program)(), std::function<void(int status)> ended);
    void join();
    bool running() const { return running_.load(); }
    int status() const { return status_.load(); }   // -1 until it has ended

private:
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int> status_{-1};
};
