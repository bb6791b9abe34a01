// What ends a run of zebfx early: its message (one line, without the
// program's name) and the exit status it gives.
#pragma once
#include <stdexcept>
#include <string>

enum : int { EXIT_WRITTEN = 0, EXIT_FILE = 1, EXIT_USAGE = 2 };

struct FxError : std::runtime_error {
    int status;
    FxError(int status_, const std::string& message) : std::runtime_error(message), status(status_) {}
};

// The command line is wrong: nothing was read or written.
[[noreturn]] inline void usage_error(const std::string& message) { throw FxError(EXIT_USAGE, message); }
// A file could not be read or written.
[[noreturn]] inline void file_error(const std::string& message) { throw FxError(EXIT_FILE, message); }
