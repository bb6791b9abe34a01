/*
 * Turns the program's palette indices and the driver's cursor into colour codes, finds the pixels
 * that changed, and sends them to an SDL renderer or into the window's framebuffer. open() sizes
 * the buffers and settles the path, so it comes before show() and redraw(); from then on a null
 * renderer_ means the framebuffer. show() stores the changes in shown_, and present() takes its
 * pixels from there, so redraw() can send the whole picture without the program's screen. place()
 * sets the scale and offsets that present() and the pointer conversions share.
 */
#include "machine/host/window/window_picture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "machine/graphics/graphics.h"

namespace {

// The driver's own cursor (function 1): a small arrow drawn over the picture.
constexpr int kCursorRows = 10, kCursorColumns = 6;
// X is black, a dot is white, and columns past a string's end stay transparent. No row may be
// longer than kCursorColumns, or its tail would fall outside the columns show() compares.
const char* const kCursorShape[kCursorRows] = {"X", "XX", "X.X", "X..X", "X...X", "X....X", "X..XXX", "X.X", "XX", "X"};

// At most this many rectangles a frame; a change beyond them joins the last.
constexpr int kMaxRects = 8;

// A renderer whose OpenGL is a software rasterizer costs far more than
// writing the framebuffer directly.
bool software_gl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    // The six letters also match opengles and opengles2; other renderers have no OpenGL name to
    // ask for.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
    // Without a name the renderer counts as hardware and is kept.
    if (name == nullptr) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"})
        if (std::strstr(name, soft) != nullptr) return true;
    return false;
}

}   // namespace

WindowPicture::~WindowPicture() { close(); }

void WindowPicture::close()
{
    // The texture belongs to the renderer and must go first. The framebuffer belongs to the
    // window, so it is only forgotten. The nulls let the destructor run after an explicit close().
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    surface_ = nullptr;
}

uint32_t WindowPicture::window_flags(DisplayGpu gpu)
{
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    const bool chosen = asked != nullptr && asked[0] != '\0';
    // An empty variable counts as unset, by the same test as in open(), so that the window's flags
    // and the renderer asked for later agree.
    return !chosen && gpu == DisplayGpu::likely ? SDL_WINDOW_OPENGL : 0;
}

bool WindowPicture::open(SDL_Window* window, DisplayGpu gpu)
{
    window_ = window;
    shown_.assign(static_cast<size_t>(W) * H, 0);
    row_.assign(W, 0);
    staging_.assign(shown_.size(), 0);
    look_.assign(H, Span{0, W - 1});
    // Palette entries are taken as 0xRRGGBB; the top byte makes them opaque.
    for (int i = 0; i < 16; ++i) argb_[i] = 0xFF000000u | Graphics::palette[i];
    argb_[kCursorBlack] = 0xFF000000u;
    argb_[kCursorWhite] = 0xFFFFFFFFu;
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    const bool chosen = asked != nullptr && asked[0] != '\0';
    // A display that renders in software is drawn through the framebuffer
    // without trying a renderer: SDL's would load a software OpenGL.
    if (chosen) {
        // SDL's software renderer draws into the window's framebuffer, which
        // SDL would otherwise emulate through OpenGL.
        if (gpu == DisplayGpu::none) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window, -1, 0);
    } else if (gpu != DisplayGpu::none)
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // A renderer picked through the variable is kept even when it is slow. Clearing the pointer
    // sends the rest of open() down the framebuffer path, as a failed creation does.
    if (renderer_ != nullptr && !chosen && software_gl(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (renderer_ != nullptr) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, W, H);
        if (texture_ == nullptr) {
            error_ = SDL_GetError();
            return false;
        }
    } else {
        // The window's own framebuffer, not one SDL would emulate through
        // OpenGL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Without a renderer this also fetches the framebuffer, and leaves surface_ null with error_
    // set when it cannot be used.
    place();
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
        // SDL invalidates the old surface when the window is resized, so it is fetched again each
        // time. present() writes whole 32-bit words, hence the test for 4 bytes a pixel.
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
    // A 1920 x 1080 window gives min(3, 2) = 2, with offsets 320 and 60. A window 600 wide keeps
    // scale 1 and gets left_ = -20, so both edges are cut off.
    scale_ = std::max(1, std::min(w / W, h / H));
    left_ = (w - W * scale_) / 2;
    top_ = (h - H * scale_) / 2;
}

bool WindowPicture::show(const uint8_t* screen, const Span* drawn, bool graphics, bool cursor, int cursor_x,
                         int cursor_y)
{
    // What to compare: what was drawn, where the cursor is and was; all of
    // it for the first frame and when the mode changes.
    const bool all = !shown_any_ || graphics != graphics_shown_;
    // In text mode only the cursor can change. Span{W, -1} is empty yet widens correctly: a cursor
    // at x = 100 makes it 100 to 105.
    for (int y = 0; y < H; ++y) look_[y] = all ? Span{0, W - 1} : graphics ? drawn[y] : Span{W, -1};
    auto look_at_cursor = [this](int x, int y) {
        const int left = std::max(x, 0), right = std::min(x + kCursorColumns - 1, W - 1);
        for (int py = std::max(y, 0); py < std::min(y + kCursorRows, H) && left <= right; ++py) {
            Span& s = look_[py];
            s.left = static_cast<int16_t>(std::min<int>(s.left, left));
            s.right = static_cast<int16_t>(std::max<int>(s.right, right));
        }
    };
    // The old position is needed to restore the picture under the cursor, so it is looked at
    // before the new one overwrites it.
    if (cursor_shown_) look_at_cursor(cursor_x_, cursor_y_);
    if (cursor) look_at_cursor(cursor_x, cursor_y);
    cursor_shown_ = cursor;
    cursor_x_ = cursor_x;
    cursor_y_ = cursor_y;
    graphics_shown_ = graphics;

    // Each row's new codes in the columns looked at, against the frame
    // shown; the pixels that differ, gathered into rectangles of
    // consecutive rows.
    Rect rects[kMaxRects];
    int count = 0;
    uint8_t* const row = row_.data();
    for (int y = 0; y < H; ++y) {
        const int left = look_[y].left, right = look_[y].right;
        if (left > right) continue;
        const uint8_t* from = screen + static_cast<size_t>(y) * W;
        // The mask keeps program pixels in codes 0 to 15, clear of the cursor's 16 and 17.
        for (int x = left; x <= right; ++x) row[x] = graphics ? from[x] & 15 : 0;
        if (cursor && y >= cursor_y && y < cursor_y + kCursorRows) {
            const char* shape = kCursorShape[y - cursor_y];
            for (int c = 0; shape[c]; ++c) {
                const int x = cursor_x + c;
                if (x >= 0 && x < W) row[x] = shape[c] == 'X' ? kCursorBlack : kCursorWhite;
            }
        }
        uint8_t* was = shown_.data() + static_cast<size_t>(y) * W;
        // Trimmed from both ends: if columns 1 and 3 differ, l = 1 and r = 3, and the equal pixel
        // 2 between them is sent too.
        int l = left, r = right;
        if (shown_any_) {
            while (l <= r && row[l] == was[l]) ++l;
            while (r >= l && row[r] == was[r]) --r;
            if (l > r) continue;
        }
        std::memcpy(was + l, row + l, static_cast<size_t>(r - l + 1));
        // With all eight rectangles used, one ending at row 10 stretches to a change at row 50.
        // The rows between are sent needlessly but correctly, since shown_ holds them.
        if (count > 0 && (rects[count - 1].bottom == y - 1 || count == kMaxRects)) {
            Rect& last = rects[count - 1];
            last.left = std::min(last.left, l);
            last.right = std::max(last.right, r);
            last.bottom = y;
        } else {
            rects[count++] = Rect{l, y, r, y};
        }
    }
    shown_any_ = true;
    last_change_ = 0;
    for (int i = 0; i < count; ++i)
        last_change_ += (rects[i].right - rects[i].left + 1) * (rects[i].bottom - rects[i].top + 1);
    if (count == 0) return false;
    present(rects, count);
    return true;
}

void WindowPicture::redraw()
{
    // The window may have a new size (resized, or the whole screen).
    place();
    const Rect whole{0, 0, W - 1, H - 1};
    if (renderer_ != nullptr) {
        // present() clears the whole output itself, so the borders need no extra step.
        present(&whole, 1);
        return;
    }
    // A new or resized framebuffer: black around the picture, all of it sent.
    if (surface_ == nullptr) return;
    SDL_FillRect(surface_, nullptr, native_[0]);
    present(&whole, 1);
    // present() sent only the picture's area; this sends the borders as well.
    SDL_UpdateWindowSurface(window_);
}

void WindowPicture::present(const Rect* rects, int count)
{
    if (renderer_ != nullptr) {
        for (int i = 0; i < count; ++i) {
            const Rect& c = rects[i];
            for (int y = c.top; y <= c.bottom; ++y)
                for (int x = c.left; x <= c.right; ++x)
                    staging_[static_cast<size_t>(y) * W + x] = argb_[shown_[static_cast<size_t>(y) * W + x]];
            SDL_Rect changed{c.left, c.top, c.right - c.left + 1, c.bottom - c.top + 1};
            // staging_ is laid out like the whole picture, so the pitch is a full row. A rectangle
            // at column 10, row 2 starts at pixel 2 * 640 + 10 = 1290.
            SDL_UpdateTexture(texture_, &changed, staging_.data() + static_cast<size_t>(c.top) * W + c.left, W * 4);
        }
        SDL_Rect whole{left_, top_, W * scale_, H * scale_};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // SDL does not promise the old contents after a present, so every frame is cleared and
        // copied whole; the texture keeps the unchanged pixels.
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &whole);
        SDL_RenderPresent(renderer_);
        return;
    }
    if (surface_ == nullptr) return;
    // Each picture pixel as a scale x scale block, clipped to the window.
    const int s = scale_;
    SDL_Rect sent[kMaxRects];
    int sending = 0;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    auto* pixels = static_cast<uint8_t*>(surface_->pixels);
    for (int i = 0; i < count && sending < kMaxRects; ++i) {
        const Rect& c = rects[i];
        // Only picture pixels whose whole block fits are drawn. With left_ = -20, scale 1 and a
        // window 600 wide, columns 20 to 619 remain.
        const int x0 = std::max(c.left, (0 - left_ + s - 1) / s), x1 = std::min(c.right, (surface_->w - left_) / s - 1);
        const int y0 = std::max(c.top, (0 - top_ + s - 1) / s), y1 = std::min(c.bottom, (surface_->h - top_) / s - 1);
        if (x0 > x1 || y0 > y1) continue;
        for (int y = y0; y <= y1; ++y) {
            const uint8_t* src = shown_.data() + static_cast<size_t>(y) * W;
            auto* out =
                reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(top_ + y * s) * surface_->pitch) + left_;
            for (int x = x0; x <= x1; ++x) {
                const uint32_t v = native_[src[x]];
                for (int k = 0; k < s; ++k) out[x * s + k] = v;
            }
            // Only the block row's first line is converted; the other s - 1 lines are copies of
            // it.
            for (int k = 1; k < s; ++k)
                std::memcpy(reinterpret_cast<uint8_t*>(out + x0 * s) + static_cast<size_t>(k) * surface_->pitch,
                            out + x0 * s, static_cast<size_t>(x1 - x0 + 1) * s * 4);
        }
        sent[sending++] = SDL_Rect{left_ + x0 * s, top_ + y0 * s, (x1 - x0 + 1) * s, (y1 - y0 + 1) * s};
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    if (sending > 0) SDL_UpdateWindowSurfaceRects(window_, sent, sending);
}

void WindowPicture::to_picture(int window_x, int window_y, int& x, int& y) const
{
    // With left_ = 320 and scale 2, window x 325 gives 2, and 1700 gives 690, clamped to 639.
    x = std::clamp((window_x - left_) / scale_, 0, W - 1);
    y = std::clamp((window_y - top_) / scale_, 0, H - 1);
    if (window_x < left_) x = 0;
    if (window_y < top_) y = 0;
}

void WindowPicture::to_window(int x, int y, int& window_x, int& window_y) const
{
    // The middle of the block, so that to_picture() leads back to the same pixel: 2 gives 325 in
    // that example.
    window_x = left_ + x * scale_ + scale_ / 2;
    window_y = top_ + y * scale_ + scale_ / 2;
}
