// A built program (zeb, zebfx) run as a process: in a directory of the
// test's, with arguments and environment changes of its own, standard input
// from a file; what it writes on standard output and error, and its status.
#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
    int status = -1;   // the exit status; -1 when it did not exit
    std::string out, err;
    long peak_kb = 0;   // the most memory it held (ru_maxrss)
};

inline std::string read_fd(int fd)
{
    std::string text;
    char block[4096];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(n));
    return text;
}

// `program` with `args` in `dir`, standard input from the file `input` ("" for
// /dev/null), or from the open file `input_fd` when it is given (its
// position then tells how far the program read); `env` sets variables in
// the child (an empty value unsets one).
inline ProgramRun run_program(const std::string& program, const std::filesystem::path& dir,
                              const std::vector<std::string>& args, const std::filesystem::path& input = "",
                              const std::vector<std::pair<std::string, std::string>>& env = {}, int input_fd = -1)
{
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = input_fd >= 0 ? input_fd : ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        for (const auto& [name, value] : env) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    ProgramRun r;
    r.out = read_fd(out[0]);   // what it writes on standard error fits the pipe
    r.err = read_fd(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peak_kb = usage.ru_maxrss;
    return r;
}
