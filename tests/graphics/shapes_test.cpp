// Lines, rectangles, bars, flood fill, clipping and the viewport.
#include <climits>

#include "graphics_test_util.h"

namespace {

TEST_F(GraphicsTest, RectangleAndBarIncludeBothCorners)
{
    struct Case {
        const char* what;
        bool filled;
        int l, t, r, b;
    };
    for (const Case& c :
         {Case{"rectangle", false, 10, 20, 30, 25}, Case{"bar", true, 10, 20, 30, 25},
          Case{"bar given right to left", true, 30, 25, 10, 20}, Case{"one-pixel rectangle", false, 50, 50, 50, 50}}) {
        SCOPED_TRACE(c.what);
        g.clear_device();
        g.set_color(4);
        g.set_fill_style(gfx::SOLID_FILL, 4);
        if (c.filled)
            g.bar(c.l, c.t, c.r, c.b);
        else
            g.rectangle(c.l, c.t, c.r, c.b);
        const int l = std::min(c.l, c.r), r = std::max(c.l, c.r);
        const int t = std::min(c.t, c.b), b = std::max(c.t, c.b);
        for (auto [x, y] : {std::pair{l, t}, {r, t}, {l, b}, {r, b}}) EXPECT_EQ(g.pixel(x, y), 4);
        const int w = r - l + 1, h = b - t + 1;
        const int outline = w == 1 && h == 1 ? 1 : 2 * w + 2 * h - 4;
        EXPECT_EQ(count(4), c.filled ? w * h : outline);
        EXPECT_EQ(count(4, l - 1, t - 1, r + 1, b + 1), count(4));   // nothing outside
        if (!c.filled && w > 2) {
            EXPECT_EQ(g.pixel(l + 1, t + 1), 0);
        }
    }
}

TEST_F(GraphicsTest, ColourUsesLowFourBitsAndEmptyFillUsesColourZero)
{
    g.set_color(0x1C);
    EXPECT_EQ(g.get_color(), 12);
    g.line(0, 0, 9, 0);
    EXPECT_EQ(count(12, 0, 0, 9, 0), 10);

    g.set_fill_style(gfx::SOLID_FILL, -1);   // low four bits of -1: 15
    g.bar(0, 10, 9, 19);
    EXPECT_EQ(count(15, 0, 10, 9, 19), 100);
    g.set_fill_style(gfx::EMPTY_FILL, 3);
    g.bar(0, 10, 4, 19);
    EXPECT_EQ(count(0, 0, 10, 4, 19), 50);
}

TEST_F(GraphicsTest, DrawingBeyondTheScreenIsClipped)
{
    g.set_color(2);
    g.set_fill_style(gfx::SOLID_FILL, 2);
    g.bar(-100, -100, 5, 5);
    EXPECT_EQ(count(2), 36);
    g.clear_device();
    g.line(-10, 240, 700, 240);
    EXPECT_EQ(count(2), 640);
    g.clear_device();
    // A line whose ends lie far outside still shows its visible part, and at once.
    g.line(INT_MIN, 100, INT_MAX, 100);
    EXPECT_EQ(count(2, 0, 100, 639, 100), 640);
    EXPECT_EQ(count(2), 640);
    g.clear_device();
    g.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(count(2), 0);
    g.bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(count(2), Graphics::WIDTH * Graphics::HEIGHT);
}

TEST_F(GraphicsTest, ViewportCoordinatesAreRelativeAndClipped)
{
    g.set_viewport(100, 50, 199, 149, 1);
    g.set_color(5);
    g.set_fill_style(gfx::SOLID_FILL, 5);
    g.put_pixel(0, 0, 5);
    EXPECT_EQ(g.pixel(100, 50), 5);
    EXPECT_EQ(g.get_pixel(0, 0), 5);

    g.bar(-20, -20, 500, 10);   // clipped to the viewport's 100 columns
    EXPECT_EQ(count(5), 100 * 11);
    EXPECT_EQ(count(5, 100, 50, 199, 60), 100 * 11);

    g.line(50, -30, 50, 300);   // only rows 50..149 of the screen
    EXPECT_EQ(count(5, 150, 0, 150, 479), 100);

    // Without clipping the same offset applies, but the drawing may leave it.
    g.clear_device();
    g.set_viewport(100, 50, 199, 149, 0);
    g.set_color(5);
    g.line(-50, 0, 300, 0);
    EXPECT_EQ(count(5, 0, 50, 639, 50), 351);
    EXPECT_EQ(g.pixel(50, 50), 5);

    // A viewport off the screen is refused and the old one stays.
    g.set_viewport(600, 0, 700, 10, 1);
    g.put_pixel(0, 1, 7);
    EXPECT_EQ(g.pixel(100, 51), 7);
    // clear_device goes back to the whole screen.
    g.clear_device();
    g.put_pixel(0, 0, 7);
    EXPECT_EQ(g.pixel(0, 0), 7);
}

TEST_F(GraphicsTest, SecondExclusiveOrDrawRemovesTheFirst)
{
    // A picture under the drawing, so that inverting is seen on colours too.
    g.set_fill_style(gfx::SOLID_FILL, 9);
    g.bar(0, 0, 319, 479);
    const auto before = screen();
    struct Case {
        const char* what;
        int style, thickness;
        bool rect;
    };
    for (const Case& c : {Case{"thin line", gfx::SOLID_LINE, gfx::NORM_WIDTH, false},
                          Case{"thick dotted line", gfx::DOTTED_LINE, gfx::THICK_WIDTH, false},
                          Case{"rectangle", gfx::SOLID_LINE, gfx::NORM_WIDTH, true},
                          Case{"thick rectangle", gfx::SOLID_LINE, gfx::THICK_WIDTH, true}}) {
        SCOPED_TRACE(c.what);
        g.set_write_mode(gfx::XOR_PUT);
        g.set_line_style(c.style, 0, c.thickness);
        g.set_color(6);
        auto draw = [&] {
            if (c.rect)
                g.rectangle(250, 100, 400, 200);
            else
                g.line(250, 100, 400, 170);
        };
        draw();
        const auto once = screen();
        EXPECT_NE(once, before);
        if (c.rect) {
            // Every corner is inverted once, not cancelled by its two sides.
            EXPECT_EQ(g.pixel(250, 100), 9 ^ 6);
            EXPECT_EQ(g.pixel(400, 200), 6);
        }
        draw();
        EXPECT_EQ(screen(), before);
    }
    // Bars are not affected by the write mode.
    g.set_fill_style(gfx::SOLID_FILL, 3);
    g.bar(0, 0, 9, 9);
    g.bar(0, 0, 9, 9);
    EXPECT_EQ(count(3, 0, 0, 9, 9), 100);
}

// A thin solid line along an axis in exclusive-or mode inverts exactly the
// pixels of its clipped run, each once, whichever way it is given.
TEST_F(GraphicsTest, StraightLinesInExclusiveOrInvertTheirRun)
{
    for (int x = 0; x < 640; ++x) g.put_pixel(x, 100, x % 16);   // every colour under the lines
    for (int y = 0; y < 480; ++y) g.put_pixel(320, y, y % 16);
    g.set_write_mode(gfx::XOR_PUT);
    g.set_color(11);
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        int left, top, right, bottom;   // the pixels inverted on the screen
        bool viewport;                  // drawn in the viewport (300, 50)-(340, 300), clipped
    };
    const Case cases[] = {
        {"vertical, downwards", 320, 267, 320, 277, 320, 267, 320, 277, false},
        {"vertical, upwards", 320, 277, 320, 267, 320, 267, 320, 277, false},
        {"horizontal, leftwards", 600, 100, 10, 100, 10, 100, 600, 100, false},
        {"one pixel", 320, 5, 320, 5, 320, 5, 320, 5, false},
        {"off the screen's ends", 320, -50, 320, 900, 320, 0, 320, 479, false},
        {"off the screen", -5, 100, -1, 100, 0, 0, -1, -1, false},
        {"clipped by the viewport", 20, -10, 20, 400, 320, 50, 320, 300, true},
        {"across the viewport", -100, 50, 100, 50, 300, 100, 340, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.viewport) g.set_viewport(300, 50, 340, 300, 1);
        const auto before = screen();
        g.line(c.x1, c.y1, c.x2, c.y2);
        const auto once = screen();
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool on = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                const uint8_t was = before[y * 640 + x];
                wrong += once[y * 640 + x] != (on ? was ^ 11 : was);
            }
        EXPECT_EQ(wrong, 0);
        // line_to draws the same run, and again removes it.
        g.move_to(c.x1, c.y1);
        g.line_to(c.x2, c.y2);
        EXPECT_EQ(screen(), before);
        g.set_viewport(0, 0, 639, 479, 1);
    }
    // Colour 0 inverts nothing: the picture does not change.
    g.set_color(0);
    const uint64_t v = g.version();
    g.line(320, 0, 320, 479);
    EXPECT_EQ(g.version(), v);
}

TEST_F(GraphicsTest, ThickAndDottedLines)
{
    g.set_color(15);
    g.set_line_style(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);
    g.line(10, 20, 109, 20);   // mostly horizontal: one pixel above and below
    EXPECT_EQ(count(15, 10, 19, 109, 21), 300);
    EXPECT_EQ(count(15), 300);
    g.clear_device();
    g.line(50, 10, 50, 59);   // vertical: one pixel left and right
    EXPECT_EQ(count(15, 49, 10, 51, 59), 150);
    EXPECT_EQ(count(15), 150);

    g.clear_device();
    g.set_line_style(gfx::DOTTED_LINE, 0, gfx::NORM_WIDTH);
    g.line(0, 5, 15, 5);
    std::string dots;
    for (int x = 0; x < 16; ++x) dots += g.pixel(x, 5) ? '#' : '.';
    EXPECT_EQ(dots, "##..##..##..##..");

    g.clear_device();
    g.set_line_style(gfx::DOTTED_LINE, 0, gfx::THICK_WIDTH);
    g.line(0, 5, 99, 5);
    EXPECT_EQ(count(15), 150);   // half of the 100 steps, three rows each
    EXPECT_EQ(g.pixel(0, 4), 15);
    EXPECT_EQ(g.pixel(2, 6), 0);
}

TEST_F(GraphicsTest, LineToDrawsFromTheCurrentPositionAndMovesIt)
{
    g.set_color(1);
    g.move_to(10, 10);
    g.line_to(20, 10);
    g.line_to(20, 30);
    g.line(100, 100, 110, 100);   // line() leaves the current position alone
    g.line_to(10, 30);
    EXPECT_EQ(count(1, 10, 10, 20, 10), 11);
    EXPECT_EQ(count(1, 20, 10, 20, 30), 21);
    EXPECT_EQ(count(1, 10, 30, 20, 30), 11);
    EXPECT_EQ(count(1), 11 + 21 + 11 - 2 + 11);
    // set_viewport puts the current position at its origin.
    g.set_viewport(200, 200, 300, 300, 1);
    g.line_to(5, 0);
    EXPECT_EQ(count(1, 200, 200, 205, 200), 6);
}

TEST_F(GraphicsTest, FloodFillStaysInsideItsBorder)
{
    // A closed triangle of diagonal lines in colour 2 with a stray pixel of
    // the fill colour inside it, on a background of colour 1.
    g.set_fill_style(gfx::SOLID_FILL, 1);
    g.bar(0, 0, 639, 479);
    g.set_color(2);
    g.line(100, 100, 300, 150);
    g.line(300, 150, 120, 300);
    g.line(120, 300, 100, 100);
    g.put_pixel(150, 150, 14);
    const auto before = screen();

    g.set_fill_style(gfx::SOLID_FILL, 14);
    g.flood_fill(150, 160, 2);
    const auto after = screen();
    int filled = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint8_t b = before[y * 640 + x], a = after[y * 640 + x];
            if (b == 2) {
                EXPECT_EQ(a, 2);
            }
            if (a != b) {
                ++filled;
                ASSERT_TRUE(x > 100 && x < 300 && y > 100 && y < 300) << x << "," << y;
            }
        }
    }
    EXPECT_GT(filled, 10000);
    EXPECT_EQ(g.pixel(50, 50), 1);   // outside: untouched
    EXPECT_EQ(g.pixel(150, 150), 14);

    // A seed on the border colour fills nothing.
    g.flood_fill(100, 100, 2);
    EXPECT_EQ(screen(), after);
}

TEST_F(GraphicsTest, FloodFillIsBoundedByTheViewport)
{
    g.set_viewport(10, 10, 59, 39, 1);
    g.set_fill_style(gfx::SOLID_FILL, 7);
    g.flood_fill(5, 5, 15);
    EXPECT_EQ(count(7), 50 * 30);
    EXPECT_EQ(count(7, 10, 10, 59, 39), 50 * 30);
}

TEST(GraphicsEga, NothingIsDrawnBelowRow349)
{
    Graphics g(true);
    ASSERT_EQ(g.init_graph(), gfx::GR_OK);
    EXPECT_EQ(g.get_max_y(), 349);
    EXPECT_EQ(g.get_max_x(), 639);
    g.set_fill_style(gfx::SOLID_FILL, 4);
    g.bar(0, 0, 639, 479);
    g.set_color(4);
    g.line(0, 479, 639, 0);
    EXPECT_EQ(g.pixel(0, 349), 4);
    for (int y = 350; y < 480; ++y)
        for (int x = 0; x < 640; x += 7) ASSERT_EQ(g.pixel(x, y), 0) << x << "," << y;
    // A viewport reaching below the last row is refused.
    g.set_viewport(0, 300, 639, 400, 1);
    g.put_pixel(0, 0, 1);
    EXPECT_EQ(g.pixel(0, 0), 1);
}

TEST(GraphicsInit, FailureGivesAnErrorCodeAndText)
{
    Graphics g(false, true);
    EXPECT_EQ(g.init_graph(), gfx::GR_NOT_DETECTED);
    EXPECT_FALSE(g.graphics_on());
    EXPECT_EQ(g.graph_result(), gfx::GR_NOT_DETECTED);
    EXPECT_EQ(g.graph_result(), gfx::GR_OK);   // reported once
    EXPECT_STRNE(Graphics::graph_error_msg(gfx::GR_NOT_DETECTED), "");
    EXPECT_STRNE(Graphics::graph_error_msg(gfx::GR_NOT_DETECTED), Graphics::graph_error_msg(gfx::GR_OK));

    Graphics ok;
    EXPECT_FALSE(ok.graphics_on());
    EXPECT_EQ(ok.init_graph(), gfx::GR_OK);
    EXPECT_TRUE(ok.graphics_on());
    ok.restore_crt_mode();
    EXPECT_FALSE(ok.graphics_on());
}

}   // namespace
