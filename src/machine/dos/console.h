// Console text: written to standard output (flushed at once) and, through
// a hook the machine wires to the graphics, drawn on the screen while
// graphics are on. Everything written is also kept for the scripted host.
//
// The terminal gets a copy it can show safely: "\n" ends a line, every
// other control byte and every byte that is no UTF-8 is written as "\xHH"
// (machine/safe_text.h), and a text that does not end a line is ended by
// one, so that a name in a message can neither steer the terminal nor run
// into the next message. What is captured and drawn is the text as
// the program wrote it.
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

    std::string captured() const;   // the texts as written
    std::string terminal() const;   // what standard output got (also what was typed unseen)
    void clear_captured();          // both

private:
    bool echo_;
    mutable std::mutex mutex_;
    std::string captured_;
    std::string terminal_;
    // The last text did not end a line, so the terminal copy ended it: a
    // line end opening the next text is that line's own and is not doubled.
    bool line_ended_for_it_ = false;
    std::function<void(const std::string&)> screen_;
};
