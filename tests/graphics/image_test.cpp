// Saving screen areas and putting them back.
#include "graphics_test_util.h"

namespace {

// A picture with a different colour almost everywhere.
void pattern(Graphics& g)
{
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) g.put_pixel(x, y, (x * 7 + y * 3) % 16);
}

TEST_F(GraphicsTest, ImageRoundTripCopiesTheArea)
{
    pattern(g);
    const unsigned size = g.image_size(0, 0, 21, 8);
    EXPECT_EQ(size, 4u + 22 * 9);
    std::vector<uint8_t> img(size + 16, 0xEE);
    g.get_image(30, 40, 51, 48, img.data());
    EXPECT_EQ(img[size], 0xEE);   // not one byte past the reported size

    const auto before = screen();
    g.put_image(300, 200, img.data(), gfx::COPY_PUT);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 22; ++x) ASSERT_EQ(g.pixel(300 + x, 200 + y), before[(40 + y) * 640 + 30 + x]);
    // Nothing around the target changed.
    EXPECT_EQ(g.pixel(299, 200), before[200 * 640 + 299]);
    EXPECT_EQ(g.pixel(322, 208), before[208 * 640 + 322]);
    EXPECT_EQ(g.pixel(300, 209), before[209 * 640 + 300]);

    // Exclusive-or put twice leaves the screen as it was.
    const auto copied = screen();
    g.put_image(310, 205, img.data(), gfx::XOR_PUT);
    EXPECT_NE(screen(), copied);
    g.put_image(310, 205, img.data(), gfx::XOR_PUT);
    EXPECT_EQ(screen(), copied);
}

TEST_F(GraphicsTest, ImagesAtTheScreenEdgeAreClipped)
{
    pattern(g);
    // Saving an area that reaches off the screen reads 0 there and keeps its size.
    std::vector<uint8_t> img(g.image_size(-5, -5, 4, 4));
    ASSERT_EQ(img.size(), 4u + 100);
    g.get_image(-5, -5, 4, 4, img.data());
    EXPECT_EQ(img[4 + 0], 0);
    EXPECT_EQ(img[4 + 5 * 10 + 5], g.pixel(0, 0));

    // Putting it partly off the screen writes only what lands on it.
    g.set_fill_style(gfx::SOLID_FILL, 0);
    g.bar(0, 0, 639, 479);
    g.put_image(631, 471, img.data(), gfx::COPY_PUT);
    g.put_image(-8, -8, img.data(), gfx::COPY_PUT);
    EXPECT_EQ(g.pixel(0, 0), img[4 + 8 * 10 + 8]);
    EXPECT_EQ(g.pixel(639, 479), img[4 + 8 * 10 + 8]);
    EXPECT_NE(img[4 + 8 * 10 + 8], 0);
    EXPECT_EQ(count(0, 2, 0, 630, 479), 629 * 480);

    // And a viewport clips it too.
    g.bar(0, 0, 639, 479);
    g.set_viewport(100, 100, 104, 104, 1);
    std::vector<uint8_t> big(g.image_size(0, 0, 19, 19));
    std::vector<uint8_t> lit(big.size(), 9);
    lit[0] = 20;
    lit[1] = 0;
    lit[2] = 20;
    lit[3] = 0;
    g.put_image(-3, -3, lit.data(), gfx::COPY_PUT);
    EXPECT_EQ(count(9), 25);
    EXPECT_EQ(count(9, 100, 100, 104, 104), 25);
}

// Scrolling a framed window up by one pixel: the area is read relative to
// the viewport but beyond its bottom row, which brings in the black row
// under it, as a credits roll does.
TEST_F(GraphicsTest, ImageScrollInsideAViewport)
{
    g.set_fill_style(gfx::SOLID_FILL, 0);
    g.bar(225, 200, 415, 251);
    g.set_color(5);
    g.rectangle(225, 200, 415, 251);
    g.set_viewport(226, 201, 414, 249, 1);
    g.set_color(15);
    g.out_text_xy(3, 40, "Thanks");
    const auto before = screen();
    std::vector<uint8_t> block(g.image_size(0, 0, 190, 47));
    ASSERT_GE(block.size(), g.image_size(0, 2, 188, 49));
    g.get_image(0, 2, 188, 49, block.data());
    g.put_image(0, 1, block.data(), gfx::COPY_PUT);
    // Screen rows 203..250 moved up to 202..249: the bottom row inside the
    // frame received the black row 250 below the viewport.
    for (int y = 202; y <= 248; ++y)
        for (int x = 226; x <= 414; ++x) ASSERT_EQ(g.pixel(x, y), before[(y + 1) * 640 + x]) << x << "," << y;
    for (int x = 226; x <= 414; ++x) ASSERT_EQ(g.pixel(x, 249), 0);
    // The frame is untouched.
    EXPECT_EQ(count(5, 225, 200, 415, 251), 2 * 191 + 2 * 52 - 4);
    // Saving is not clipped to the viewport: the frame below it reads as drawn.
    std::vector<uint8_t> below(g.image_size(0, 50, 0, 50));
    g.get_image(0, 50, 0, 50, below.data());
    EXPECT_EQ(below[4], 5);
}

TEST_F(GraphicsTest, ImageSizeRefusesSidesThatDoNotFitTheHeader)
{
    EXPECT_EQ(g.image_size(0, 0, 70000, 0), 0u);
    std::vector<uint8_t> img(8, 0xEE);
    g.get_image(0, 0, 70000, 0, img.data());
    EXPECT_EQ(img[0], 0xEE);
    EXPECT_EQ(g.image_size(5, 5, 5, 5), 5u);
}

}   // namespace
