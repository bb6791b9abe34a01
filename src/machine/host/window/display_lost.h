// The X server going away under the editor (the session ends, the server
// is killed): Xlib would end the process there and then, and the sample
// with it. Instead `on_loss` runs first (on the thread that met the loss),
// then the process ends with status 1.
#pragma once
#include <functional>

// While SDL's x11 video driver is in use; stop before what `on_loss` uses goes.
void watch_display_loss(std::function<void()> on_loss);
void stop_watching_display_loss();
