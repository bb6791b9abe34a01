/*
 * Sends each text two ways: unchanged to the captured record and the screen hook, and escaped to
 * the terminal record and standard output. The printf forms format first and then go through
 * cputs(). One flag carries over from text to text whether the last one was left without a line
 * end.
 */
#include "machine/dos/console.h"

#include <cstdio>
#include <vector>

namespace {

void escape_byte(std::string& out, unsigned char c)
{
    static const char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
}

// The terminal copy of one text. A lone "\n" ends a line; every other
// control byte is escaped, and so are both bytes of a UTF-8 C1 control
// (C2h 80h to C2h 9Fh), which some terminals obey like ESC [.
std::string terminal_copy(const std::string& text, bool& line_ended)
{
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t i = 0;
    // After "abc" the copy already holds "abc\n", so a next text of "\n" is dropped and just
    // resets the flag; another "\n" then gives a blank line.
    if (line_ended && !text.empty() && text[0] == '\n') i = 1;
    for (; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += '\n';
        } else if (c < 0x20 || c == 0x7F) {
            escape_byte(out, c);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // C2h 85h becomes "\xC2\x85", while C2h A9h passes as it is.
            escape_byte(out, c);
            escape_byte(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += static_cast<char>(c);
        }
    }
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
    // An empty text must not reach terminal_copy(), which would forget the pending line end.
    if (text.empty()) return;
    std::function<void(const std::string&)> screen;
    std::string out;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        captured_ += text;
        out = terminal_copy(text, line_ended_for_it_);
        terminal_ += out;
        screen = screen_;
    }
    if (echo_ && !out.empty()) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    // The hook is called outside the lock, so it can use this console without deadlock.
    if (screen) screen(text);
}

void Console::vcprintf(const char* format, va_list args)
{
    // The measuring call uses up args, so the second call needs its own copy.
    va_list again;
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

void Console::clear_captured()
{
    // line_ended_for_it_ is left alone, since clearing the records does not move the real terminal
    // off its current line.
    std::lock_guard<std::mutex> lock(mutex_);
    captured_.clear();
    terminal_.clear();
}
