// The default 8 x 8 bitmap font: printable ASCII, plus 10h and 11h as right-
// and left-pointing filled triangles. Row r of a glyph is one byte, bit 7
// the leftmost pixel. Capitals stand on rows 0 to 6, descenders reach row 7,
// and column 7 stays blank as the gap between characters.
#pragma once
#include <cstdint>

namespace bitmap_font {

constexpr int WIDTH = 8;
constexpr int HEIGHT = 8;

// The rows of a character's glyph; all zero for characters it lacks.
const uint8_t* glyph(unsigned char c);

}   // namespace bitmap_font
