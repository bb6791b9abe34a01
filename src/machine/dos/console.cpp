#include "machine/dos/console.h"

#include <cstdio>
#include <vector>

void Console::set_screen_hook(std::function<void(const std::string&)> hook)
{
    std::lock_guard<std::mutex> lock(mutex_);
    screen_ = std::move(hook);
}

void Console::cputs(const std::string& text)
{
    std::function<void(const std::string&)> screen;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        captured_ += text;
        screen = screen_;
    }
    if (echo_) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    if (screen) screen(text);
}

void Console::vcprintf(const char* format, va_list args)
{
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

void Console::clear_captured()
{
    std::lock_guard<std::mutex> lock(mutex_);
    captured_.clear();
}
