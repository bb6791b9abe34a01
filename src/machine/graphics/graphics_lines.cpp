// Lines and rectangles in the current colour, line style and write mode.
#include <cstdlib>

#include "machine/graphics/graphics.h"
#include "machine/graphics/graphics_drawing.h"
#include "machine/machine.h"

namespace {
constexpr uint16_t SOLID_PATTERN = 0xFFFF;
constexpr uint16_t DOTTED_PATTERN = 0xCCCC;   // two pixels on, two off
}  // namespace

// One straight line in screen coordinates. Pixel i along the major axis
// lies at minor offset round(i * minor / major), so the steps that fall
// inside `area` can be visited directly: a line far off the screen costs
// no more than the part of it that shows. A thick line spreads one pixel
// to each side across its major axis; `pattern` decides, step by step from
// the start (bit 15 first), which steps are drawn.
void Graphics::stroke(long long x1, long long y1, long long x2, long long y2, int color,
                      uint16_t pattern, int thickness, const Rect& area) {
    const long long dx = x2 - x1;
    const long long dy = y2 - y1;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const long long steps = x_major ? std::llabs(dx) : std::llabs(dy);
    const long long minor_len = x_major ? std::llabs(dy) : std::llabs(dx);
    const int major_dir = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int minor_dir = (x_major ? dy : dx) < 0 ? -1 : 1;
    const long long major0 = x_major ? x1 : y1;
    const long long minor0 = x_major ? y1 : x1;
    const int spread = thickness >= gfx::THICK_WIDTH ? 1 : 0;

    // Steps whose major coordinate lies in the area.
    const long long lo = x_major ? area.left : area.top;
    const long long hi = x_major ? area.right : area.bottom;
    long long first = major_dir > 0 ? lo - major0 : major0 - hi;
    long long last = major_dir > 0 ? hi - major0 : major0 - lo;
    if (first < 0) first = 0;
    if (last > steps) last = steps;

    for (long long i = first; i <= last; ++i) {
        if (!(pattern & (0x8000u >> (i % 16)))) continue;
        long long offset = 0;
        if (steps > 0) {
            // Products of two 32-bit spans need more than 64 bits.
            __int128 num = static_cast<__int128>(2) * i * minor_len + steps;
            offset = static_cast<long long>(num / (2 * static_cast<__int128>(steps)));
        }
        const long long major = major0 + major_dir * i;
        const long long minor = minor0 + minor_dir * offset;
        for (int s = -spread; s <= spread; ++s) {
            long long m = minor + s;
            long long px = x_major ? major : m;
            long long py = x_major ? m : major;
            if (px < area.left || px > area.right || py < area.top || py > area.bottom) continue;
            plot_in(area, static_cast<int>(px), static_cast<int>(py), color);
        }
    }
}

// A line given in viewport coordinates, drawn with the current style.
void Graphics::draw_line(int x1, int y1, int x2, int y2) {
    const long long ox = viewport_.left, oy = viewport_.top;
    uint16_t pattern = line_style_ == gfx::DOTTED_LINE ? DOTTED_PATTERN : SOLID_PATTERN;
    stroke(x1 + ox, y1 + oy, x2 + ox, y2 + oy, color_, pattern, thickness_, clip_rect());
}

void Graphics::move_to(int x, int y) {
    std::lock_guard<std::mutex> lock(mutex_);
    cur_x_ = x;
    cur_y_ = y;
}

void Graphics::line_to(int x, int y) {
    Drawing d(*this);
    xor_pending_ = write_mode_ == gfx::XOR_PUT;
    draw_line(cur_x_, cur_y_, x, y);
    if (xor_pending_) flush_xor();
    cur_x_ = x;
    cur_y_ = y;
}

void Graphics::line(int x1, int y1, int x2, int y2) {
    Drawing d(*this);
    xor_pending_ = write_mode_ == gfx::XOR_PUT;
    draw_line(x1, y1, x2, y2);
    if (xor_pending_) flush_xor();
}

void Graphics::rectangle(int left, int top, int right, int bottom) {
    Drawing d(*this);
    xor_pending_ = write_mode_ == gfx::XOR_PUT;
    draw_line(left, top, right, top);
    draw_line(left, bottom, right, bottom);
    draw_line(left, top, left, bottom);
    draw_line(right, top, right, bottom);
    if (xor_pending_) flush_xor();
}
