// What the window shows: the machine's 640 x 480 picture with the mouse
// driver's cursor, scaled by a whole number and centred. A frame is
// presented only where it differs from the one shown.
//
// It draws through the cheapest path SDL offers that scales with
// nearest-neighbour: a GPU's renderer when there is one, else straight into
// the window's own framebuffer (shared memory on X11), where only the
// changed rectangle is scaled and sent. A software OpenGL (llvmpipe and the
// like) counts as no GPU. SDL_RENDER_DRIVER, when set, picks the renderer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

class WindowPicture {
public:
    static constexpr int W = 640, H = 480;

    WindowPicture() = default;
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // False when the window can show nothing; error() says why.
    bool open(SDL_Window* window);
    void close();   // before the window goes
    const std::string& error() const { return error_; }
    bool uses_renderer() const { return renderer_ != nullptr; }

    // The frame: palette indices (null for text mode, shown black) and the
    // driver's cursor. True when it differed from the frame shown and was
    // presented.
    bool show(const uint8_t* indices, bool cursor, int cursor_x, int cursor_y);
    // The window has a new size: scale and offset anew (and, without a
    // renderer, its new framebuffer), for the pointer and the next frame.
    void place();
    // The window was exposed or resized: the whole frame again.
    void redraw();

    // Window pixels to picture pixels (clamped to the picture) and back.
    void to_picture(int window_x, int window_y, int& x, int& y) const;
    void to_window(int x, int y, int& window_x, int& window_y) const;

private:
    void present(int left, int top, int right, int bottom);   // a changed rectangle, inclusive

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
    std::vector<uint8_t> frame_, shown_;   // colour codes, W x H
    std::vector<uint32_t> staging_;        // a changed rectangle in ARGB
    bool shown_any_ = false;
};
