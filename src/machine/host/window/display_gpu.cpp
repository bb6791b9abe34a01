// On X11 the server says whether clients may render directly on a GPU: it
// offers DRI3 or DRI2 (the open drivers, Xorg and Xwayland with glamor) or
// NV-GLX (NVIDIA's own). Xvfb and an Xorg without a GPU driver offer none
// of them, and their OpenGL is a software rasterizer. The question is
// asked on a short connection of its own through the libX11 SDL has
// already loaded, with no window and no OpenGL.
#include "machine/host/window/display_gpu.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <initializer_list>

namespace {

// The three calls of libX11 asked for, as it declares them.
using OpenDisplay = void* (*)(const char*);
using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
using CloseDisplay = int (*)(void*);

DisplayGpu ask_x11()
{
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (x11 == nullptr) return DisplayGpu::unknown;
    auto open_display = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(x11, "XOpenDisplay"));
    auto query_extension = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
    auto close_display = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(x11, "XCloseDisplay"));
    DisplayGpu answer = DisplayGpu::unknown;
    void* display = open_display && query_extension && close_display ? open_display(nullptr) : nullptr;
    if (display != nullptr) {
        answer = DisplayGpu::none;
        for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode = 0, event = 0, error = 0;
            if (query_extension(display, direct, &opcode, &event, &error)) answer = DisplayGpu::likely;
        }
        close_display(display);
    }
    SDL_UnloadObject(x11);
    return answer;
}

}   // namespace

DisplayGpu display_gpu()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) return ask_x11();
    return DisplayGpu::unknown;
}
