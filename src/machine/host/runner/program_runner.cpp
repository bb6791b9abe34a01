/*
 * Runs a program on one thread and keeps its exit status for other threads to read.
 */
#include "machine/host/runner/program_runner.h"

#include "machine/halt.h"
#include "machine/thread_names.h"

void ProgramRunner::start(void (*program)(), std::function<void(int)> ended)
{
    running_ = true;
    thread_ = std::thread([this, program, ended = std::move(ended)] {
        name_this_thread(kProgramThread);
        int s = 1;
        try {
            program();
        } catch (const MachineHalt& halt) {
            s = halt.status;
        }
        // Stored before running_ falls, so whoever sees running() false finds the final status.
        status_ = s;
        running_ = false;
        if (ended) ended(s);
    });
}

void ProgramRunner::join()
{
    if (thread_.joinable()) thread_.join();
}
