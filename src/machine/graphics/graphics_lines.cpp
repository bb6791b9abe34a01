// Lines and rectangles in the current colour, line style and write mode.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "machine/graphics/graphics.h"
#include "machine/graphics/graphics_drawing.h"
#include "machine/machine.h"

namespace {
constexpr uint16_t SOLID_PATTERN = 0xFFFF;
constexpr uint16_t DOTTED_PATTERN = 0xCCCC;   // two pixels on, two off
}   // namespace

// One straight line in screen coordinates. Pixel i along the major axis
// lies at minor offset round(i * minor / major), so the steps that fall
// inside `area` can be visited directly: a line far off the screen costs
// no more than the part of it that shows. A thick line spreads one pixel
// to each side across its major axis; `pattern` decides, step by step from
// the start (bit 15 first), which steps are drawn.
void Graphics::stroke(long long x1, long long y1, long long x2, long long y2, int color, uint16_t pattern,
                      int thickness, const Rect& area)
{
    const int spread = thickness >= gfx::THICK_WIDTH ? 1 : 0;
    // A thin solid line in copy mode is the same set of pixels whatever
    // order they are written in: along an axis it is a run of one colour.
    const bool thin_copy = !xor_pending_ && spread == 0 && pattern == SOLID_PATTERN;
    if (thin_copy && x1 == x2) {
        copy_column(x1, y1, y2, color, area);
        return;
    }
    if (thin_copy && y1 == y2) {
        if (y1 < area.top || y1 > area.bottom) return;
        const long long left = std::max(std::min(x1, x2), static_cast<long long>(area.left));
        const long long right = std::min(std::max(x1, x2), static_cast<long long>(area.right));
        if (left <= right) fill_span(static_cast<int>(y1), static_cast<int>(left), static_cast<int>(right), color);
        return;
    }

    const long long dx = x2 - x1;
    const long long dy = y2 - y1;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const long long steps = x_major ? std::llabs(dx) : std::llabs(dy);
    const long long minor_len = x_major ? std::llabs(dy) : std::llabs(dx);
    const int major_dir = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int minor_dir = (x_major ? dy : dx) < 0 ? -1 : 1;
    const long long major0 = x_major ? x1 : y1;
    const long long minor0 = x_major ? y1 : x1;

    // Steps whose major coordinate lies in the area.
    const long long lo = x_major ? area.left : area.top;
    const long long hi = x_major ? area.right : area.bottom;
    long long first = major_dir > 0 ? lo - major0 : major0 - hi;
    long long last = major_dir > 0 ? hi - major0 : major0 - lo;
    if (first < 0) first = 0;
    if (last > steps) last = steps;
    if (first > last) return;

    // offset = (2 i minor_len + steps) / (2 steps), kept as quotient and
    // remainder from step to step: minor_len <= steps, so each step adds at
    // most one. Step 0 is offset 0 with remainder `steps`; a later first
    // step is divided once, in 128 bits only when the product of two spans
    // of more than 31 bits needs them.
    const long long denom = 2 * steps;
    long long offset = 0, rest = steps;
    if (first > 0) {
        if (first <= INT32_MAX && minor_len <= INT32_MAX) {
            const unsigned long long num =
                2ull * static_cast<unsigned long long>(first) * static_cast<unsigned long long>(minor_len) +
                static_cast<unsigned long long>(steps);
            offset = static_cast<long long>(num / static_cast<unsigned long long>(denom));
            rest = static_cast<long long>(num % static_cast<unsigned long long>(denom));
        } else {
            const __int128 num = static_cast<__int128>(2) * first * minor_len + steps;
            offset = static_cast<long long>(num / denom);
            rest = static_cast<long long>(num % denom);
        }
    }
    const long long two_minor = 2 * minor_len;

    if (thin_copy) {
        // One pixel per step, written where its minor coordinate lies in the
        // area; `at` follows it as an index into the screen.
        const long long minor_lo = x_major ? area.top : area.left;
        const long long minor_hi = x_major ? area.bottom : area.right;
        const long long major_step = x_major ? major_dir : major_dir * WIDTH;
        const long long minor_step = x_major ? minor_dir * WIDTH : minor_dir;
        const uint8_t v = static_cast<uint8_t>(color & 15);
        uint8_t* const screen = screen_.data();
        long long minor = minor0 + minor_dir * offset;
        long long major = major0 + major_dir * first;
        long long at = x_major ? minor * WIDTH + major : major * WIDTH + minor;
        unsigned changed = 0;
        for (long long i = first;;) {
            if (minor >= minor_lo && minor <= minor_hi) {
                uint8_t& p = screen[static_cast<std::size_t>(at)];
                changed |= p != v;
                p = v;
                const int px = static_cast<int>(x_major ? major : minor);
                drawn(static_cast<int>(x_major ? minor : major), px, px);
            }
            if (++i > last) break;
            at += major_step;
            major += major_dir;
            rest += two_minor;
            if (rest >= denom) {
                rest -= denom;
                minor += minor_dir;
                at += minor_step;
            }
        }
        if (changed) dirty_ = true;
        return;
    }
    for (long long i = first;; ++i) {
        if (pattern & (0x8000u >> (i % 16))) {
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
        if (i == last) break;
        rest += two_minor;
        if (rest >= denom) {
            rest -= denom;
            ++offset;
        }
    }
}

// A line given in viewport coordinates, drawn with the current style.
void Graphics::draw_line(int x1, int y1, int x2, int y2)
{
    const long long ox = viewport_.left, oy = viewport_.top;
    uint16_t pattern = line_style_ == gfx::DOTTED_LINE ? DOTTED_PATTERN : SOLID_PATTERN;
    stroke(x1 + ox, y1 + oy, x2 + ox, y2 + oy, color_, pattern, thickness_, clip_rect());
}

// In exclusive-or mode a straight line meets no pixel twice: each is
// inverted as it comes, with no batch to collect and sort. It is held
// back (see the header): the same line again undoes it, another puts it
// on the screen first.
void Graphics::invert_straight(long long x1, long long y1, long long x2, long long y2, int color, const Rect& area)
{
    const uint8_t c = static_cast<uint8_t>(color & 15);
    const long long left = std::max(std::min(x1, x2), static_cast<long long>(area.left));
    const long long right = std::min(std::max(x1, x2), static_cast<long long>(area.right));
    const long long top = std::max(std::min(y1, y2), static_cast<long long>(area.top));
    const long long bottom = std::min(std::max(y1, y2), static_cast<long long>(area.bottom));
    if (c == 0 || left > right || top > bottom) return;
    const uint64_t line =
        held_word(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom), c);
    const uint64_t held = held_.load(std::memory_order_relaxed);   // only this thread changes it
    if (held == line) {
        held_.store(0, std::memory_order_release);   // drawn twice: nothing
    } else if (held == 0) {
        held_.store(line, std::memory_order_release);
    } else {
        std::lock_guard<std::mutex> lock(mutex_);
        put_held();
        held_.store(line, std::memory_order_release);
    }
    raise_version();
}

void Graphics::put_held() const
{
    const uint64_t word = held_.load(std::memory_order_relaxed);
    if (word == 0) return;
    const HeldLine h = held_line(word);
    for (int y = h.top; y <= h.bottom; ++y) {
        uint8_t* row = screen_.data() + static_cast<std::size_t>(y) * WIDTH;
        for (int x = h.left; x <= h.right; ++x) row[x] = static_cast<uint8_t>(row[x] ^ h.color);
        drawn(y, h.left, h.right);
    }
    held_.store(0, std::memory_order_release);
}

void Graphics::add_held(uint8_t* copy, Span* rows) const
{
    const uint64_t word = held_.load(std::memory_order_acquire);
    if (word == 0) return;
    const HeldLine h = held_line(word);
    for (int y = h.top; y <= h.bottom; ++y) {
        uint8_t* row = copy + static_cast<std::size_t>(y) * WIDTH;
        for (int x = h.left; x <= h.right; ++x) row[x] = static_cast<uint8_t>(row[x] ^ h.color);
        if (rows) {
            Span& r = rows[y];
            r.left = static_cast<int16_t>(std::min<int>(r.left, h.left));
            r.right = static_cast<int16_t>(std::max<int>(r.right, h.right));
            drawn(y, h.left, h.right);
        }
    }
}

// A thin solid line along an axis in exclusive-or mode (held back, with no
// lock), else the general stroke.
bool Graphics::straight_xor(int x1, int y1, int x2, int y2)
{
    if (write_mode_ != gfx::XOR_PUT || line_style_ != gfx::SOLID_LINE || thickness_ >= gfx::THICK_WIDTH) return false;
    if (x1 != x2 && y1 != y2) return false;
    const long long ox = viewport_.left, oy = viewport_.top;
    invert_straight(x1 + ox, y1 + oy, x2 + ox, y2 + oy, color_, clip_rect());
    return true;
}

void Graphics::move_to(int x, int y)
{
    cur_x_ = x;
    cur_y_ = y;
}

void Graphics::line_to(int x, int y)
{
    const int x1 = cur_x_, y1 = cur_y_;
    cur_x_ = x;
    cur_y_ = y;
    if (x != x1 || write_mode_ != gfx::COPY_PUT || line_style_ != gfx::SOLID_LINE || thickness_ >= gfx::THICK_WIDTH) {
        if (straight_xor(x1, y1, x, y)) return;
    }
    Drawing d(*this);
    if (x == x1 && write_mode_ == gfx::COPY_PUT && line_style_ == gfx::SOLID_LINE && thickness_ < gfx::THICK_WIDTH) {
        // The whole-sample scope draws thousands of these a column at a time.
        const long long ox = viewport_.left, oy = viewport_.top;
        copy_column(x + ox, y1 + oy, y + oy, color_, clip_rect());
        return;
    }
    xor_pending_ = write_mode_ == gfx::XOR_PUT;
    draw_line(x1, y1, x, y);
    if (xor_pending_) flush_xor();
}

void Graphics::line(int x1, int y1, int x2, int y2)
{
    if (straight_xor(x1, y1, x2, y2)) return;
    Drawing d(*this);
    xor_pending_ = write_mode_ == gfx::XOR_PUT;
    draw_line(x1, y1, x2, y2);
    if (xor_pending_) flush_xor();
}

void Graphics::rectangle(int left, int top, int right, int bottom)
{
    Drawing d(*this);
    xor_pending_ = write_mode_ == gfx::XOR_PUT;
    draw_line(left, top, right, top);
    draw_line(left, bottom, right, bottom);
    draw_line(left, top, left, bottom);
    draw_line(right, top, right, bottom);
    if (xor_pending_) flush_xor();
}
