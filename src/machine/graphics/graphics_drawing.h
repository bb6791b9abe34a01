// Shared by the Graphics sources only: the lock a drawing operation holds
// and the pixel core, inline because every primitive runs through it.
#pragma once
#include <algorithm>
#include <cstring>

#include "machine/graphics/graphics.h"

class Graphics::Drawing {
public:
    explicit Drawing(Graphics& g) : g_(g), lock_(g.mutex_) { g_.put_held(); }
    ~Drawing()
    {
        if (g_.dirty_) {
            g_.dirty_ = false;
            // Only a drawing operation, under the lock, writes the version:
            // a plain increment, published to the hosts that read it.
            g_.version_.store(g_.version_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        }
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

private:
    Graphics& g_;
    std::lock_guard<std::mutex> lock_;
};

// The line held back (Graphics::held_) as one word and back.
struct HeldLine {
    int left, top, right, bottom;
    uint8_t color;   // 0: none
};
inline uint64_t held_word(int left, int top, int right, int bottom, uint8_t color)
{
    return uint64_t(color) | uint64_t(left) << 4 | uint64_t(right) << 16 | uint64_t(top) << 28 | uint64_t(bottom) << 40;
}
inline HeldLine held_line(uint64_t word)
{
    auto field = [word](int at) { return static_cast<int>((word >> at) & 0xFFF); };
    return {field(4), field(28), field(16), field(40), static_cast<uint8_t>(word & 15)};
}

inline void Graphics::drawn(int y, int left, int right) const
{
    Span& s = drawn_[static_cast<std::size_t>(y)];
    s.left = static_cast<int16_t>(std::min<int>(s.left, left));
    s.right = static_cast<int16_t>(std::max<int>(s.right, right));
}

inline Graphics::Rect Graphics::clip_rect() const
{
    if (clip_) return viewport_;
    return {0, 0, WIDTH - 1, rows_ - 1};
}

// One pixel in screen coordinates, dropped outside `area`.
inline void Graphics::plot_in(const Rect& area, int x, int y, int color)
{
    if (x < area.left || x > area.right || y < area.top || y > area.bottom) return;
    std::size_t i = static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x);
    if (xor_pending_) {
        // Collected first, so that a pixel an outline touches twice (a
        // rectangle's corners) is inverted once, and a second draw undoes it.
        xor_batch_.push_back(static_cast<uint32_t>(i) | static_cast<uint32_t>(color & 15) << 24);
        return;
    }
    uint8_t v = static_cast<uint8_t>(color & 15);
    if (screen_[i] != v) {
        screen_[i] = v;
        dirty_ = true;
        drawn(y, x, x);
    }
}

// Pixels left to right of row y, already clipped, in copy mode: the same
// as plotting each one, a row at a time.
inline void Graphics::fill_span(int y, int left, int right, int color)
{
    uint8_t* row = screen_.data() + static_cast<std::size_t>(y) * WIDTH;
    const uint8_t v = static_cast<uint8_t>(color & 15);
    for (int x = left; x <= right; ++x) {
        if (row[x] != v) {
            std::memset(row + x, v, static_cast<std::size_t>(right - x + 1));
            dirty_ = true;
            drawn(y, x, right);
            return;
        }
    }
}

// Pixels top to bottom of column x, already clipped, in copy mode. Each is
// written whatever it held (the same value changes nothing), so that a
// short run costs no branch per pixel.
inline void Graphics::fill_column(int x, int top, int bottom, int color)
{
    uint8_t* const column = screen_.data() + x;
    const uint8_t v = static_cast<uint8_t>(color & 15);
    const std::size_t end = static_cast<std::size_t>(bottom) * WIDTH;
    bool changed = false;
    for (std::size_t i = static_cast<std::size_t>(top) * WIDTH; i <= end; i += WIDTH) {
        changed |= column[i] != v;
        column[i] = v;
    }
    if (changed) {
        dirty_ = true;
        for (int y = top; y <= bottom; ++y) drawn(y, x, x);
    }
}

// A thin solid vertical line in copy mode, clipped to `area`.
inline void Graphics::copy_column(long long x, long long y1, long long y2, int color, const Rect& area)
{
    if (x < area.left || x > area.right) return;
    const long long top = std::max(std::min(y1, y2), static_cast<long long>(area.top));
    const long long bottom = std::min(std::max(y1, y2), static_cast<long long>(area.bottom));
    if (top <= bottom) fill_column(static_cast<int>(x), static_cast<int>(top), static_cast<int>(bottom), color);
}
