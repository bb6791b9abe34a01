// The window's wait between two frames of a moving picture, with one pump
// of SDL's events where SDL_WaitEventTimeout makes three: on X11 each pump
// reads the display's connection four times, at every frame. On X11 the
// wait sleeps on the connection itself and on a wake that the window's own
// events, pushed from other threads, ring; elsewhere it is
// SDL_WaitEventTimeout.
#pragma once
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

struct _XDisplay;

class InputWait {
public:
    InputWait() = default;
    ~InputWait();
    InputWait(const InputWait&) = delete;
    InputWait& operator=(const InputWait&) = delete;

    // After the window is made, before another thread may ring.
    void open(SDL_Window* window);
    // An event was pushed for the window: a wait under way returns.
    void ring();
    // The next event, waited for up to `ms` milliseconds; false when none
    // came (or a wake that brought none: the caller waits again).
    bool wait(SDL_Event& e, int ms);

private:
    _XDisplay* display_ = nullptr;
    int connection_ = -1;
    int wake_ = -1;   // an eventfd
};
