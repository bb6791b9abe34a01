// The small stroked font: printable ASCII (20h to 7Eh) as pen strokes in
// font units. The table is generated (scripts/gen_stroked_font.py) and
// compiled in, so nothing is read from disk at run time.
#pragma once
#include <cstdint>

namespace stroked_font {

constexpr int8_t PEN_UP = -128;   // an x value that lifts the pen

// Vertical reference lines in font units (y grows downwards).
constexpr int CAP_TOP = -12;   // top of capitals: the top of the text cell
constexpr int BASELINE = 9;
constexpr int DESCENT = 16;   // bottom of descenders: the bottom of the cell

struct Point {
    int8_t x;
    int8_t y;
};

struct Glyph {
    uint16_t first;   // index of its first point in `points`
    uint16_t count;
    int8_t left;   // x bounds: the glyph advances by right - left
    int8_t right;
};

extern const Point points[];
extern const Glyph glyphs[95];

// The glyph of a character, or nullptr outside the printable range.
inline const Glyph* glyph(unsigned char c) { return (c >= 0x20 && c <= 0x7E) ? &glyphs[c - 0x20] : nullptr; }

}   // namespace stroked_font
