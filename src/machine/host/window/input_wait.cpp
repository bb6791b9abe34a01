#include "machine/host/window/input_wait.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

InputWait::~InputWait()
{
    if (wake_ >= 0) ::close(wake_);
}

void InputWait::open(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0) return;
    display_ = info.info.x11.display;
    connection_ = ConnectionNumber(display_);
}

void InputWait::ring()
{
    if (wake_ < 0) return;
    const uint64_t one = 1;
    // A full counter still wakes the wait: nothing is lost when this fails.
    [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
}

bool InputWait::wait(SDL_Event& e, int ms)
{
    if (display_ == nullptr) return SDL_WaitEventTimeout(&e, ms) != 0;
    // What came while the last frame was sent (its round trip reads the
    // connection) or was pushed since; then a sleep until more comes.
    if (SDL_PollEvent(&e)) return true;
    XFlush(display_);
    pollfd fds[2] = {{connection_, POLLIN, 0}, {wake_, POLLIN, 0}};
    if (::poll(fds, 2, ms) <= 0) return false;
    if (fds[1].revents & POLLIN) {
        uint64_t count = 0;
        [[maybe_unused]] ssize_t n = ::read(wake_, &count, sizeof count);
    }
    return SDL_PollEvent(&e) != 0;
}
