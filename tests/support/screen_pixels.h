// Test help: pieces of a 640 x 480 screen of palette indices, the texts
// the 8 x 8 font draws, and checks of outlines and filled areas.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "machine/graphics/bitmap_font.h"
#include "machine/graphics/graphics.h"
#include "machine/machine.h"

struct Area {
    int left, top, right, bottom;   // both corners included
};

// Pixels of one screen inside an area, row by row.
inline std::vector<uint8_t> cut(const std::vector<uint8_t>& screen, const Area& a)
{
    std::vector<uint8_t> out;
    for (int y = a.top; y <= a.bottom; ++y)
        for (int x = a.left; x <= a.right; ++x) out.push_back(screen[static_cast<std::size_t>(y) * 640 + x]);
    return out;
}

// How many pixels of `color` an area holds.
inline int count_color(const std::vector<uint8_t>& screen, const Area& a, int color)
{
    int n = 0;
    for (uint8_t p : cut(screen, a)) n += p == color;
    return n;
}

// Where two screens differ, as "x,y" of the first few differences.
inline std::string differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    std::string out;
    int shown = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i] && shown++ < 8) out += std::to_string(i % 640) + "," + std::to_string(i / 640) + " ";
    return out;
}

// A text as the 8 x 8 font draws it on a plain background: `shadows`
// black copies at +1, +1 (and +2, +2), then the text. Compared with the same
// area of the screen under test it checks the text, its place and colours.
inline Area text_area(int x, int y, const char* text, int shadows = 1)
{
    return {x, y, x + static_cast<int>(std::strlen(text)) * 8 - 1 + shadows, y + 7 + shadows};
}

inline std::vector<uint8_t> rendered_text(const char* text, int color, int background, int shadows = 1)
{
    Graphics g;
    g.init_graph();
    g.set_fill_style(gfx::SOLID_FILL, background);
    g.bar(0, 0, 639, 20);
    for (int k = shadows; k >= 1; --k) {
        g.set_color(0);
        g.out_text_xy(k, k, text);
    }
    g.set_color(color);
    g.out_text_xy(0, 0, text);
    std::vector<uint8_t> s(640 * 480);
    g.snapshot(s.data());
    return cut(s, text_area(0, 0, text, shadows));
}

// A text at its place, as the 8 x 8 font draws it.
inline void expect_text_on(const std::vector<uint8_t>& s, int x, int y, const char* t, int color, int background,
                           int shadows = 1)
{
    EXPECT_EQ(cut(s, text_area(x, y, t, shadows)), rendered_text(t, color, background, shadows))
        << "text \"" << t << "\" at " << x << "," << y;
}

// Every pixel of a rectangle's outline has `color`.
inline void expect_outline(const std::vector<uint8_t>& s, const Area& a, int color)
{
    int wrong = 0;
    for (int x = a.left; x <= a.right; ++x) wrong += (s[a.top * 640 + x] != color) + (s[a.bottom * 640 + x] != color);
    for (int y = a.top; y <= a.bottom; ++y) wrong += (s[y * 640 + a.left] != color) + (s[y * 640 + a.right] != color);
    EXPECT_EQ(wrong, 0) << "outline " << a.left << "," << a.top << "-" << a.right << "," << a.bottom << " in colour "
                        << color;
}

// Every pixel of an area has `color`.
inline void expect_filled(const std::vector<uint8_t>& s, const Area& a, int color)
{
    const int all = (a.right - a.left + 1) * (a.bottom - a.top + 1);
    EXPECT_EQ(count_color(s, a, color), all)
        << "area " << a.left << "," << a.top << "-" << a.right << "," << a.bottom << " in colour " << color;
}

// Reads `chars` characters of the 8 x 8 font drawn in `color` at (x, y): a
// cell with no pixel of that colour reads as a blank, one that matches no
// glyph as '?'.
inline std::string text_at(const std::vector<uint8_t>& screen, int x, int y, int chars, int color)
{
    std::string out;
    for (int c = 0; c < chars; ++c) {
        uint8_t rows[bitmap_font::HEIGHT] = {};
        for (int r = 0; r < bitmap_font::HEIGHT; ++r)
            for (int b = 0; b < bitmap_font::WIDTH; ++b)
                if ((screen[(y + r) * 640 + x + 8 * c + b] & 15) == (color & 15))
                    rows[r] = static_cast<uint8_t>(rows[r] | (0x80 >> b));
        char found = '?';
        for (int ch = 32; ch < 127; ++ch) {
            const uint8_t* g = bitmap_font::glyph(static_cast<unsigned char>(ch));
            if (std::equal(rows, rows + bitmap_font::HEIGHT, g)) {
                found = static_cast<char>(ch);
                break;
            }
        }
        out += found;
    }
    return out;
}
