#include "machine/host/window/display_lost.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
std::mutex watch_mutex;
std::function<void()> watcher;
std::atomic<bool> lost{false};

// Xlib's handler of a connection that broke; it must not return. The
// editor's other connection may break at the same time: the first to
// come ends the process, a later one waits for that.
int display_lost(Display*)
{
    if (lost.exchange(true))
        for (;;) ::pause();
    std::fputs("zeb: the display is gone\n", stderr);
    std::function<void()> on_loss;
    {
        std::lock_guard<std::mutex> lock(watch_mutex);
        on_loss = watcher;
    }
    if (on_loss) on_loss();
    std::fflush(stdout);
    std::_Exit(1);
}
}   // namespace

void watch_display_loss(std::function<void()> on_loss)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    {
        std::lock_guard<std::mutex> lock(watch_mutex);
        watcher = std::move(on_loss);
    }
    XSetIOErrorHandler(display_lost);
}

void stop_watching_display_loss()
{
    std::lock_guard<std::mutex> lock(watch_mutex);
    watcher = nullptr;
}
