/*
 * Turns palette indices and an optional cursor into a frame of colour codes, finds the rectangle
 * that differs from the last frame, and draws it either through a renderer's texture or into the
 * window's surface. open() settles which path is used, and renderer_ being null selects the
 * surface path from then on. place() works out the scale and offsets that drawing and both pointer
 * conversions share, so it must run after each size change. show() and redraw() both end in
 * present(), which reads shown_.
 */
#include "machine/host/window_picture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "machine/graphics/graphics.h"

namespace {

// The driver's own cursor (function 1): a small arrow drawn over the picture.
void draw_cursor(uint8_t* codes, int x, int y, uint8_t black, uint8_t white)
{
    // X is a black pixel and a dot a white one; each row stops at its string's end, so the picture
    // right of the arrow stays untouched.
    static const char* shape[] = {"X", "XX", "X.X", "X..X", "X...X", "X....X", "X..XXX", "X.X", "XX", "X"};
    for (int r = 0; r < 10; ++r)
        for (int c = 0; shape[r][c]; ++c) {
            int px = x + c, py = y + r;
            if (px < 0 || py < 0 || px >= WindowPicture::W || py >= WindowPicture::H) continue;
            codes[py * WindowPicture::W + px] = shape[r][c] == 'X' ? black : white;
        }
}

// A renderer whose OpenGL is a software rasterizer costs far more than
// writing the framebuffer directly.
bool software_gl(SDL_Renderer* renderer)
{
    // The driver's name prefix also matches the OpenGL ES renderers. The GL call below needs a
    // current context, so this must run just after the renderer was created.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
    if (name == nullptr) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"})
        if (std::strstr(name, soft) != nullptr) return true;
    return false;
}

}   // namespace

WindowPicture::~WindowPicture() { close(); }

void WindowPicture::close()
{
    // The texture goes first, because destroying the renderer frees its textures too. The surface
    // belongs to the window and is only forgotten. Cleared pointers make a second call harmless.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    surface_ = nullptr;
}

bool WindowPicture::open(SDL_Window* window)
{
    window_ = window;
    frame_.assign(static_cast<size_t>(W) * H, 0);
    shown_.assign(frame_.size(), 0);
    staging_.assign(frame_.size(), 0);
    for (int i = 0; i < 16; ++i) argb_[i] = 0xFF000000u | Graphics::palette[i];
    argb_[kCursorBlack] = 0xFF000000u;
    argb_[kCursorWhite] = 0xFFFFFFFFu;
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    const bool chosen = asked != nullptr && asked[0] != '\0';
    // With a driver named by the user, no flags are passed and the software test below is skipped,
    // so the choice stands even if it is slow.
    renderer_ = SDL_CreateRenderer(window, -1, chosen ? 0 : SDL_RENDERER_ACCELERATED);
    // The renderer must be gone before place() asks for the window's surface, since SDL does not
    // allow both on one window.
    if (renderer_ != nullptr && !chosen && software_gl(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (renderer_ != nullptr) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, W, H);
        if (texture_ == nullptr) {
            error_ = SDL_GetError();
            // The renderer is still held here; close() or the destructor releases it.
            return false;
        }
    } else {
        // The window's own framebuffer, not one SDL would emulate through
        // OpenGL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    place();
    // On the surface path, place() reports failure by leaving surface_ null with error_ set.
    if (renderer_ == nullptr && surface_ == nullptr) return false;
    redraw();
    return true;
}

void WindowPicture::place()
{
    int w = 0, h = 0;
    if (renderer_ != nullptr) {
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    } else {
        // A resize invalidates the old surface, so it is fetched anew each time. Four bytes per
        // pixel are required because present() writes whole uint32_t values.
        surface_ = SDL_GetWindowSurface(window_);
        if (surface_ == nullptr || surface_->format->BytesPerPixel != 4) {
            error_ = surface_ == nullptr ? SDL_GetError() : "the window's framebuffer is not 32-bit";
            surface_ = nullptr;
            return;
        }
        w = surface_->w;
        h = surface_->h;
        for (int i = 0; i < 18; ++i) {
            const uint32_t c = argb_[i];
            native_[i] = SDL_MapRGB(surface_->format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        }
    }
    // A 1920 x 1080 window gives min(3, 2) = 2, so left_ is 320 and top_ is 60. A window smaller
    // than the picture keeps scale 1 and gets negative offsets: 600 x 400 gives -20 and -40.
    scale_ = std::max(1, std::min(w / W, h / H));
    left_ = (w - W * scale_) / 2;
    top_ = (h - H * scale_) / 2;
}

bool WindowPicture::show(const uint8_t* indices, bool cursor, int cursor_x, int cursor_y)
{
    if (indices != nullptr) {
        // The mask keeps picture codes below 16, apart from the two cursor codes.
        for (size_t i = 0; i < frame_.size(); ++i) frame_[i] = indices[i] & 15;
    } else {
        std::fill(frame_.begin(), frame_.end(), uint8_t{0});   // text mode: black
    }
    // The cursor is part of the compared frame, so when it moves, both its old and new places fall
    // within the changed rectangle.
    if (cursor) draw_cursor(frame_.data(), cursor_x, cursor_y, kCursorBlack, kCursorWhite);
    // The rectangle that changed, if any.
    int top = H, bottom = -1, left = W, right = -1;
    for (int y = 0; y < H; ++y) {
        const uint8_t* now = frame_.data() + static_cast<size_t>(y) * W;
        const uint8_t* was = shown_.data() + static_cast<size_t>(y) * W;
        if (shown_any_ && std::memcmp(now, was, W) == 0) continue;
        // The first frame counts as changed over its full width. Later, the two scans need no
        // bounds check, because memcmp has already found a differing byte in this row.
        int l = 0, r = W - 1;
        if (shown_any_) {
            while (now[l] == was[l]) ++l;
            while (now[r] == was[r]) --r;
        }
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, l);
        right = std::max(right, r);
    }
    if (bottom < 0) return false;
    // present() reads shown_, so the swap must come first. The old frame left in frame_ is wholly
    // overwritten by the next show().
    shown_.swap(frame_);
    shown_any_ = true;
    present(left, top, right, bottom);
    return true;
}

void WindowPicture::redraw()
{
    // The window may have a new size (resized, or the whole screen).
    place();
    if (renderer_ != nullptr) {
        present(0, 0, W - 1, H - 1);
        return;
    }
    // A new or resized framebuffer: black around the picture, all of it sent.
    if (surface_ == nullptr) return;
    // present() sends only the picture's rectangle, so the borders filled here reach the screen
    // through the full update at the end.
    SDL_FillRect(surface_, nullptr, native_[0]);
    present(0, 0, W - 1, H - 1);
    SDL_UpdateWindowSurface(window_);
}

void WindowPicture::present(int left, int top, int right, int bottom)
{
    if (renderer_ != nullptr) {
        SDL_Rect changed{left, top, right - left + 1, bottom - top + 1};
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                staging_[static_cast<size_t>(y) * W + x] = argb_[shown_[static_cast<size_t>(y) * W + x]];
        // The source pointer starts at the rectangle's first pixel, while the pitch is that of a
        // full picture row in bytes.
        SDL_UpdateTexture(texture_, &changed, staging_.data() + static_cast<size_t>(top) * W + left, W * 4);
        SDL_Rect whole{left_, top_, W * scale_, H * scale_};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // The back buffer's contents are undefined after a present, so everything is drawn again;
        // the texture still holds the unchanged pixels.
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &whole);
        SDL_RenderPresent(renderer_);
        return;
    }
    if (surface_ == nullptr) return;
    // Each picture pixel as a scale x scale block, clipped to the window.
    const int s = scale_;
    // With scale 1, left_ -20 and a surface 600 wide, x0 is 20 and x1 is 619: the 600 columns that
    // fit.
    const int x0 = std::max(left, (0 - left_ + s - 1) / s), x1 = std::min(right, (surface_->w - left_) / s - 1);
    const int y0 = std::max(top, (0 - top_ + s - 1) / s), y1 = std::min(bottom, (surface_->h - top_) / s - 1);
    if (x0 > x1 || y0 > y1) return;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    auto* pixels = static_cast<uint8_t*>(surface_->pixels);
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* src = shown_.data() + static_cast<size_t>(y) * W;
        // The pitch is in bytes and may exceed the visible width, so the row is found in bytes
        // before the cast. left_ may be negative; starting at x0 brings the writes back inside.
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(top_ + y * s) * surface_->pitch) + left_;
        for (int x = x0; x <= x1; ++x) {
            const uint32_t v = native_[src[x]];
            for (int k = 0; k < s; ++k) row[x * s + k] = v;
        }
        // The first line of each block row is finished, so the other s - 1 lines are copies of it.
        for (int k = 1; k < s; ++k)
            std::memcpy(reinterpret_cast<uint8_t*>(row + x0 * s) + static_cast<size_t>(k) * surface_->pitch,
                        row + x0 * s, static_cast<size_t>(x1 - x0 + 1) * s * 4);
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    SDL_Rect changed{left_ + x0 * s, top_ + y0 * s, (x1 - x0 + 1) * s, (y1 - y0 + 1) * s};
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
}

void WindowPicture::to_picture(int window_x, int window_y, int& x, int& y) const
{
    // With left_ 320 and scale 2, window x 421 gives 101 / 2 = 50.
    x = std::clamp((window_x - left_) / scale_, 0, W - 1);
    y = std::clamp((window_y - top_) / scale_, 0, H - 1);
    if (window_x < left_) x = 0;
    if (window_y < top_) y = 0;
}

void WindowPicture::to_window(int x, int y, int& window_x, int& window_y) const
{
    // Aims at the middle of the scaled pixel, so that to_picture() returns the same x: 50 becomes
    // 320 + 100 + 1 = 421.
    window_x = left_ + x * scale_ + scale_ / 2;
    window_y = top_ + y * scale_ + scale_ / 2;
}
