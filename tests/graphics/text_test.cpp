// Text in the bitmap and stroked fonts, and console text.
#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "graphics_test_util.h"

namespace {

// The glyph of `c` as drawn at size 1: 64 characters, '#' for colour 15.
std::string drawn_glyph(Graphics& g, unsigned char c)
{
    g.clear_device();
    g.set_color(15);
    const char text[2] = {static_cast<char>(c), 0};
    g.out_text_xy(0, 0, text);
    std::string s;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) s += g.pixel(x, y) == 15 ? '#' : '.';
    return s;
}

TEST_F(GraphicsTest, BitmapTextIsEightPixelsPerCharacterTimesSize)
{
    EXPECT_EQ(g.text_width("Load file"), 72);
    EXPECT_EQ(g.text_width(""), 0);
    EXPECT_EQ(g.text_height("X"), 8);
    g.set_text_style(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 3);
    EXPECT_EQ(g.text_width("Load file"), 216);
    EXPECT_EQ(g.text_height("X"), 24);

    // Size 3 draws each glyph pixel as a 3 x 3 block.
    g.set_color(15);
    g.out_text_xy(0, 0, "H");
    int n = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) n += g.pixel(x, y) == 15;
    g.set_text_style(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    const std::string one = drawn_glyph(g, 'H');
    EXPECT_EQ(n, 9 * static_cast<int>(std::count(one.begin(), one.end(), '#')));
}

TEST_F(GraphicsTest, TextSetsOnlyItsForegroundPixels)
{
    g.set_fill_style(gfx::SOLID_FILL, 1);
    g.bar(0, 0, 100, 20);
    g.set_color(14);
    g.out_text_xy(2, 2, "Ag \x10");
    int fg = 0;
    for (int y = 0; y <= 20; ++y)
        for (int x = 0; x <= 100; ++x) {
            const int p = g.pixel(x, y);
            ASSERT_TRUE(p == 1 || p == 14) << x << "," << y;
            fg += p == 14;
        }
    EXPECT_GT(fg, 20);
    EXPECT_EQ(count(14, 18, 0, 25, 20), 0);   // the blank's cell
    EXPECT_EQ(count(14, 0, 0, 1, 20) + count(14, 0, 0, 100, 1), 0);
    EXPECT_EQ(count(14, 34, 0, 100, 20), 0);
}

TEST_F(GraphicsTest, EveryPrintableCharacterHasItsOwnGlyph)
{
    std::set<std::string> seen;
    EXPECT_EQ(drawn_glyph(g, ' '), std::string(64, '.'));
    for (int c = 0x21; c <= 0x7E; ++c) {
        const std::string s = drawn_glyph(g, static_cast<unsigned char>(c));
        EXPECT_NE(s, std::string(64, '.')) << char(c);
        EXPECT_TRUE(seen.insert(s).second) << char(c) << " looks like another character";
        // Column 7 is the gap between characters.
        for (int y = 0; y < 8; ++y) EXPECT_EQ(s[y * 8 + 7], '.') << char(c);
    }
    EXPECT_EQ(drawn_glyph(g, 0x01), std::string(64, '.'));   // not in the font
}

TEST_F(GraphicsTest, CharactersTenAndElevenHexPointRightAndLeft)
{
    // Filled triangles: the tip column holds one pixel, the base column many.
    auto column = [](const std::string& s, int x) {
        int n = 0;
        for (int y = 0; y < 8; ++y) n += s[y * 8 + x] == '#';
        return n;
    };
    const std::string right = drawn_glyph(g, 0x10), left = drawn_glyph(g, 0x11);
    EXPECT_GE(column(right, 0), 5);
    EXPECT_EQ(column(right, 6), 1);
    EXPECT_EQ(column(left, 0), 1);
    EXPECT_GE(column(left, 6), 5);
    for (int x = 0; x < 5; ++x) EXPECT_GE(column(right, x), column(right, x + 1));
}

TEST_F(GraphicsTest, TextIsClippedToTheViewport)
{
    g.set_viewport(100, 100, 139, 107, 1);
    g.set_color(15);
    g.out_text_xy(-4, -3, "MMMMMMMMMMMM");
    EXPECT_GT(count(15), 0);
    EXPECT_EQ(count(15), count(15, 100, 100, 139, 107));
    // Text far off the screen draws nothing and returns.
    g.set_viewport(0, 0, 639, 479, 1);
    g.out_text_xy(INT_MIN, INT_MAX, "far away");
    g.out_text_xy(INT_MAX, 0, "far away");
    EXPECT_EQ(count(15), count(15, 100, 100, 139, 107));
}

TEST_F(GraphicsTest, StrokedFontHasProportionalWidthsAndScales)
{
    g.set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, gfx::USER_CHAR_SIZE);
    g.set_user_char_size(1, 1, 1, 1);
    const int h = g.text_height("A");
    EXPECT_EQ(h, 9);
    EXPECT_LT(g.text_width("i"), g.text_width("W"));
    // A string is as wide as its characters one after another, so that
    // drawing character by character advances the same way.
    const char* line = "Searching address:";
    int sum = 0;
    for (const char* p = line; *p; ++p) sum += g.text_width(std::string(1, *p).c_str());
    EXPECT_EQ(g.text_width(line), sum);
    EXPECT_LT(g.text_width(line), 110);

    const int w = g.text_width("HELLO");
    g.set_color(15);
    g.out_text_xy(50, 60, "HELLO");
    EXPECT_GT(count(15), 30);
    EXPECT_EQ(count(15), count(15, 50, 60, 50 + w - 1, 60 + h - 1));

    // 1:1 across and 2:1 down: same width, twice the height.
    g.set_user_char_size(1, 1, 2, 1);
    EXPECT_EQ(g.text_width("HELLO"), w);
    EXPECT_EQ(g.text_height("HELLO"), 2 * h);
    g.clear_device();
    g.out_text_xy(50, 60, "HELLO");
    EXPECT_EQ(count(15), count(15, 50, 60, 50 + w - 1, 60 + 2 * h - 1));
    EXPECT_GT(count(15, 50, 60 + h, 50 + w - 1, 60 + 2 * h - 1), 10);   // reaches the lower half

    // Fixed sizes grow with the size number; size 2 is the natural size.
    g.set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 2);
    EXPECT_EQ(g.text_width("HELLO"), w);
    g.set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    EXPECT_NEAR(g.text_width("HELLO"), 2 * w, 5);
    EXPECT_EQ(g.text_height("HELLO"), 18);
}

// Lit pixels of a console cell.
int cell(const Graphics& g, int col, int row)
{
    int n = 0;
    for (int y = row * 8; y < row * 8 + 8; ++y)
        for (int x = col * 8; x < col * 8 + 8; ++x) n += g.pixel(x, y) == 15;
    return n;
}

TEST_F(GraphicsTest, ConsoleTextFollowsItsCursor)
{
    g.set_viewport(300, 300, 400, 400, 1);   // the console ignores the viewport
    g.console_write("AB\nC");
    EXPECT_GT(cell(g, 0, 0), 0);
    EXPECT_GT(cell(g, 1, 0), 0);
    EXPECT_EQ(cell(g, 2, 0), 0);
    EXPECT_GT(cell(g, 0, 1), 0);
    g.console_write("D");   // goes on where the last text stopped
    EXPECT_GT(cell(g, 1, 1), 0);
    EXPECT_EQ(count(15), cell(g, 0, 0) + cell(g, 1, 0) + cell(g, 0, 1) + cell(g, 1, 1));

    // A full line wraps onto the next.
    Graphics wrap;
    wrap.init_graph();
    wrap.console_write(std::string(81, 'X'));
    EXPECT_GT(cell(wrap, 79, 0), 0);
    EXPECT_GT(cell(wrap, 0, 1), 0);
    EXPECT_EQ(cell(wrap, 1, 1), 0);
}

TEST_F(GraphicsTest, ConsoleScrollsBelowTheLastRow)
{
    std::string text = "first\n";
    for (int i = 1; i < 60; ++i) text += "x\n";
    g.console_write(text);   // 60 lines and a new line: one scroll
    // "first" was on row 0; it is now off the screen, and the x of row 1 moved to row 0.
    EXPECT_EQ(count(15, 8, 0, 639, 7), 0);
    EXPECT_GT(cell(g, 0, 0), 0);
    EXPECT_GT(cell(g, 0, 58), 0);
    EXPECT_EQ(count(15, 0, 472, 639, 479), 0);   // the new bottom row is clear
}

TEST_F(GraphicsTest, ConsoleDrawsNothingInTextMode)
{
    g.set_fill_style(gfx::SOLID_FILL, 2);
    g.bar(0, 0, 639, 479);
    g.restore_crt_mode();
    g.console_write("hidden");
    EXPECT_EQ(count(2), 640 * 480);
}

}   // namespace
