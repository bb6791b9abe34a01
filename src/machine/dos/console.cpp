/*
 * Sends each text three ways: unchanged into a capture, as a line-ended safe copy to the terminal,
 * and unchanged to the screen hook. The formatted calls all end in cputs(). One mutex guards the
 * kept texts, the line state and the hook.
 */
#include "machine/dos/console.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "machine/safe_text.h"

namespace {

// The terminal copy of one text, as safe_text() makes it, in lines: a text
// that does not end a line is ended by one.
std::string terminal_copy(const std::string& text, bool& line_ended)
{
    std::string_view rest(text);
    // "abc" then "\ndef" gives "abc\n" and "def\n", with no blank line between; only one line end
    // is dropped.
    if (line_ended && !rest.empty() && rest[0] == '\n') rest.remove_prefix(1);
    std::string out = safe_text(rest, true);
    line_ended = !text.empty() && text.back() != '\n';
    if (line_ended) out += '\n';
    return out;
}

}   // namespace

void Console::set_screen_hook(std::function<void(const std::string&)> hook)
{
    std::lock_guard<std::mutex> lock(mutex_);
    screen_ = std::move(hook);
}

void Console::cputs(const std::string& text)
{
    if (text.empty()) return;
    std::function<void(const std::string&)> screen;
    std::string out;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        captured_ += text;
        out = terminal_copy(text, line_ended_for_it_);
        terminal_ += out;
        // Copied under the lock but called after it, so a hook that uses this console does not
        // deadlock.
        screen = screen_;
    }
    if (echo_ && !out.empty()) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    if (screen) screen(text);
}

void Console::vcprintf(const char* format, va_list args)
{
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, again);
        cputs(std::string(buf.data(), static_cast<std::size_t>(n)));
    }
    va_end(again);
}

void Console::cprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vcprintf(format, args);
    va_end(args);
}

std::string Console::captured() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return captured_;
}

std::string Console::terminal() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return terminal_;
}

// The line state stays, as standard output still stands where the last text left it.
void Console::clear_captured()
{
    std::lock_guard<std::mutex> lock(mutex_);
    captured_.clear();
    terminal_.clear();
}
