/*
 * Converts between sample positions and position-bar columns, and computes window starts for
 * dragging and panning. bar_geometry sets the scale from the length, so the bar functions need a
 * geometry built for the current length.
 */
#include "core/view_geometry.h"

BarGeometry bar_geometry(uint16_t length)
{
    BarGeometry g{};
    if (length > 30000) {
        g.box = 278;
        g.ptr_size = 5;
    } else {
        g.box = 150;
        g.ptr_size = 9;
    }
    // Length 30000 gives half 200, left 120 and right 523.
    g.half = length / g.box;
    g.left = 320 - g.half;
    g.right = 323 + g.half;
    return g;
}

int window_indicator_left(const BarGeometry& g, uint16_t wave_pos) { return g.left + 1 + wave_pos / (g.box / 2); }

int play_marker_x(const BarGeometry& g, unsigned play_pos)
{
    return g.left + 1 + static_cast<int>(play_pos / static_cast<unsigned>(g.box / 2));
}

uint16_t drag_position(const BarGeometry& g, uint16_t length, int mx)
{
    // The divisor is 2 * half + 3, so it stays above zero even for an empty sample.
    const int per_pixel = length / (g.right - g.left);
    long pos = static_cast<long>(mx - g.left) * per_pixel;
    if (mx < g.left) pos = 0;
    if (mx + g.ptr_size > g.right) pos = length < 640 ? 0 : length - 640;
    return static_cast<uint16_t>(pos);
}

unsigned pan_step(uint8_t shift_state) { return (shift_state & 0x03) ? 10 : 320; }

uint16_t pan_left_position(uint16_t wave_pos, unsigned step)
{
    return wave_pos < step ? 0 : static_cast<uint16_t>(wave_pos - step);
}

uint16_t pan_right_position(uint16_t wave_pos, uint16_t length, unsigned step)
{
    if (length < 640) return 0;
    const unsigned moved = wave_pos + step;
    // Cannot wrap below zero: shorter samples have already returned.
    const unsigned last = length - 640u;
    return static_cast<uint16_t>(moved < last ? moved : last);
}

unsigned whole_view_step(uint16_t length) { return static_cast<unsigned>(length / 640.0); }
