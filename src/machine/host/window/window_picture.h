// What the window shows: the machine's 640 x 480 picture with the mouse
// driver's cursor, scaled by a whole number and centred. Only what the
// program drew since the last frame (the rows and columns the graphics
// adapter reports) and where the cursor is and was are compared with the
// frame shown, and only the pixels that differ are converted and sent.
//
// It draws through the cheapest path SDL offers that scales with
// nearest-neighbour: a GPU's renderer when there is one, else straight into
// the window's own framebuffer (shared memory on X11). Whether there is a
// GPU is asked of the display before the window is made (display_gpu.h):
// a display without one never loads OpenGL, and where one is likely the
// window is made for OpenGL from the start and the renderer is kept unless
// its OpenGL turns out to be a software rasterizer (llvmpipe and the like).
// SDL_RENDER_DRIVER, when set, picks the renderer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "machine/graphics/graphics.h"
#include "machine/host/window/display_gpu.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

class WindowPicture {
public:
    static constexpr int W = 640, H = 480;
    using Span = Graphics::Span;

    WindowPicture() = default;
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // The SDL window flags the picture needs on a display with `gpu`, for
    // the window to be made once.
    static uint32_t window_flags(DisplayGpu gpu);
    // False when the window can show nothing; error() says why.
    bool open(SDL_Window* window, DisplayGpu gpu);
    void close();   // before the window goes
    const std::string& error() const { return error_; }
    bool uses_renderer() const { return renderer_ != nullptr; }

    // The frame: `screen`, the program's palette indices, of which only the
    // columns in `drawn` (one span a row) may have changed since the last
    // call; `graphics` false for text mode, shown black; and the driver's
    // cursor. True when it differed from the frame shown and was presented.
    bool show(const uint8_t* screen, const Span* drawn, bool graphics, bool cursor, int cursor_x, int cursor_y);
    // How many picture pixels the last show() sent (0 when it presented
    // nothing), counted over the rectangles sent.
    int last_change() const { return last_change_; }
    // The window has a new size: scale and offset anew (and, without a
    // renderer, its new framebuffer), for the pointer and the next frame.
    void place();
    // The window was exposed or resized: the whole frame again.
    void redraw();

    // Window pixels to picture pixels (clamped to the picture) and back.
    void to_picture(int window_x, int window_y, int& x, int& y) const;
    void to_window(int x, int y, int& window_x, int& window_y) const;

private:
    struct Rect {
        int left, top, right, bottom;   // inclusive
    };
    void present(const Rect* rects, int count);   // changed rectangles of shown_

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* surface_ = nullptr;   // the window's framebuffer (no renderer)
    // A frame is kept as colour codes: the 16 palette colours, then the
    // cursor's black and white.
    static constexpr uint8_t kCursorBlack = 16, kCursorWhite = 17;
    uint32_t argb_[18] = {};     // each code as ARGB (the renderer's texture)
    uint32_t native_[18] = {};   // and in the framebuffer's own format
    std::string error_;
    int scale_ = 1, left_ = 0, top_ = 0;
    std::vector<uint8_t> shown_;      // colour codes, W x H
    std::vector<uint8_t> row_;        // one row of the new frame
    std::vector<uint32_t> staging_;   // a changed rectangle in ARGB
    std::vector<Span> look_;          // per row, the columns to compare
    bool shown_any_ = false;
    int last_change_ = 0;
    bool graphics_shown_ = false;   // the frame shown was graphics, not text mode
    bool cursor_shown_ = false;
    int cursor_x_ = 0, cursor_y_ = 0;   // where the cursor shown is
};
