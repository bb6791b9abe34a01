// Whether the display the window opens on draws through a GPU, asked
// before any window or OpenGL is made, so that a software-only display
// (Xvfb, a virtual machine, a desktop without a GPU driver) never loads a
// software OpenGL only to find it slow.
#pragma once

enum class DisplayGpu {
    none,      // the display renders in software: no GPU to draw through
    likely,    // the display offers direct rendering: a GPU is worth trying
    unknown,   // a display this cannot ask (not X11)
};

// After SDL's video is initialised.
DisplayGpu display_gpu();
