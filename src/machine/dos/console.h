// Console text: written to standard output (flushed at once) and, through
// a hook the machine wires to the graphics, drawn on the screen while
// graphics are on. Everything written is also kept for the scripted host.
#pragma once
#include <cstdarg>
#include <functional>
#include <mutex>
#include <string>

class Console {
public:
    explicit Console(bool echo_stdout = true) : echo_(echo_stdout) {}

    // Called with every text written; the machine's hook draws it when the
    // screen is in graphics mode and ignores it otherwise.
    void set_screen_hook(std::function<void(const std::string&)> hook);

    void cputs(const std::string& text);
    void vcprintf(const char* format, va_list args);
    void cprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::string captured() const;
    void clear_captured();

private:
    bool echo_;
    mutable std::mutex mutex_;
    std::string captured_;
    std::function<void(const std::string&)> screen_;
};
