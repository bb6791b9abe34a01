// What hosts read: version, snapshot and PNG output, also while the program draws.
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "graphics_test_util.h"
#include "machine/graphics/png_writer.h"

namespace {

TEST_F(GraphicsTest, VersionMovesOnlyWhenThePictureChanges)
{
    const uint64_t v0 = g.version();
    // Colour, fill style and current position are drawing state, not pixels, so changing them must
    // leave the version alone.
    g.set_color(3);
    g.set_fill_style(gfx::SOLID_FILL, 3);
    g.move_to(5, 5);
    EXPECT_EQ(g.version(), v0);
    g.put_pixel(1, 1, 3);
    const uint64_t v1 = g.version();
    EXPECT_GT(v1, v0);
    g.put_pixel(1, 1, 3);        // the same colour again
    g.bar(700, 700, 800, 800);   // off the screen
    EXPECT_EQ(g.version(), v1);
    // The fill style is still solid colour 3 and no pixel has the border colour 15, so the fill
    // spreads over the black screen and changes pixels.
    g.flood_fill(10, 10, 15);
    EXPECT_GT(g.version(), v1);
}

TEST_F(GraphicsTest, SnapshotIsNeverTornWhileTheProgramDraws)
{
    // The program thread fills the whole screen in one colour after another;
    // every copy the host takes must show one whole fill.
    std::atomic<bool> done{false};
    std::thread program([&] {
        for (int i = 0; i < 300; ++i) {
            // Successive fills alternate between colours 1 and 2, so a copy taken halfway through
            // a bar would hold two colours.
            g.set_fill_style(gfx::SOLID_FILL, 1 + i % 2);
            g.bar(0, 0, 639, 479);
        }
        done = true;
    });
    std::vector<uint8_t> s(640 * 480);
    int torn = 0, taken = 0;
    while (!done) {
        g.snapshot(s.data());
        ++taken;
        // Comparing with the first pixel also accepts a copy taken before the first bar, which is
        // 0 throughout.
        for (uint8_t p : s)
            if (p != s[0]) {
                ++torn;
                break;
            }
    }
    // The thread uses g and done by reference, so it must end before they go away; after it the
    // last fill is complete.
    program.join();
    EXPECT_EQ(torn, 0) << "of " << taken;
    EXPECT_GT(g.pixel(320, 240), 0);
}

// Reads back a PNG written with stored blocks and returns its pixels as RGB.
std::vector<uint8_t> read_stored_png(const std::string& path, int& w, int& h)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto be32 = [&](std::size_t i) {
        return uint32_t(d[i]) << 24 | uint32_t(d[i + 1]) << 16 | uint32_t(d[i + 2]) << 8 | d[i + 3];
    };
    // Bitwise CRC-32 as PNG uses it: lowest bit first, starting from all ones and inverted at the
    // end.
    auto crc = [](const uint8_t* p, std::size_t n) {
        uint32_t c = 0xFFFFFFFF;
        for (std::size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320 ^ (c >> 1) : c >> 1;
        }
        return ~c;
    };
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(d.size() > 8 && std::equal(sig, sig + 8, d.begin()));
    std::vector<uint8_t> z;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence 12 bytes besides
    // the data.
    for (std::size_t i = 8; i + 12 <= d.size();) {
        const uint32_t len = be32(i);
        const std::string type(d.begin() + i + 4, d.begin() + i + 8);
        // The CRC covers the type and the data but not the length field.
        EXPECT_EQ(crc(&d[i + 4], len + 4), be32(i + 8 + len)) << type;
        if (type == "IHDR") {
            w = int(be32(i + 8));
            h = int(be32(i + 12));
            // Bit depth 8 and colour type 2 mean three bytes per pixel, which the row arithmetic
            // below relies on.
            EXPECT_EQ(d[i + 16], 8);
            EXPECT_EQ(d[i + 17], 2);
        }
        // The zlib stream may be split over several IDAT chunks, so their data is joined before it
        // is parsed.
        if (type == "IDAT") z.insert(z.end(), d.begin() + i + 8, d.begin() + i + 8 + len);
        i += 12 + len;
    }
    std::vector<uint8_t> raw;
    std::size_t p = 2;   // after the zlib header
    for (bool last = false; !last;) {
        // A stored block has a 5-byte header: bit 0 of the first byte marks the last block, then
        // come the length and its complement, low byte first.
        last = z.at(p) & 1;
        const unsigned n = z.at(p + 1) | z.at(p + 2) << 8;
        EXPECT_EQ(n ^ 0xFFFF, unsigned(z.at(p + 3) | z.at(p + 4) << 8));
        raw.insert(raw.end(), z.begin() + p + 5, z.begin() + p + 5 + n);
        p += 5 + n;
    }
    // Adler-32 over the unpacked bytes, filter bytes included; the stored sum follows the last
    // block, high byte first.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ((b << 16 | a), uint32_t(z.at(p) << 24 | z.at(p + 1) << 16 | z.at(p + 2) << 8 | z.at(p + 3)));
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y) {
        // Each row is one filter byte plus 3 * w colour bytes, 1921 for a width of 640.
        EXPECT_EQ(raw.at(std::size_t(y) * (1 + 3 * w)), 0);   // no filter
        auto row = raw.begin() + std::ptrdiff_t(y) * (1 + 3 * w) + 1;
        rgb.insert(rgb.end(), row, row + 3 * w);
    }
    return rgb;
}

TEST_F(GraphicsTest, ScreenAsPngHoldsThePaletteColours)
{
    g.put_pixel(0, 0, 1);
    g.put_pixel(639, 479, 14);
    g.put_pixel(100, 200, 6);
    const auto s = screen();
    const std::string path = ::testing::TempDir() + "gfx_screen.png";
    // 640 x 480 x 3 bytes needs several stored blocks.
    ASSERT_TRUE(write_png(path, s.data(), 640, 480, Graphics::palette));
    int w = 0, h = 0;
    const auto rgb = read_stored_png(path, w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    ASSERT_EQ(rgb.size(), 640u * 480 * 3);
    auto at = [&](int x, int y) {
        // Pixel (639, 479) gives (479 * 640 + 639) * 3 = 921597, the last three of 921600 bytes.
        const std::size_t i = (std::size_t(y) * 640 + x) * 3;
        return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
    };
    EXPECT_EQ(at(0, 0), 0x0000AAu);
    EXPECT_EQ(at(639, 479), 0xFFFF55u);
    EXPECT_EQ(at(100, 200), 0xAA5500u);
    // This pixel was never drawn, so it shows palette entry 0.
    EXPECT_EQ(at(1, 0), 0x000000u);
    std::remove(path.c_str());

    // A path that cannot be opened and a width of zero are both reported through the return value.
    EXPECT_FALSE(write_png("/nonexistent-dir/x.png", s.data(), 640, 480, Graphics::palette));
    EXPECT_FALSE(write_png(path, s.data(), 0, 480, Graphics::palette));
}

}   // namespace
