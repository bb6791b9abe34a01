// What hosts read: version, snapshot and PNG output, also while the program draws.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "graphics_test_util.h"
#include "machine/host/script/png_writer.h"

namespace {

// Pixels that changed from `last` to `now` outside the rows' reported spans.
int unreported(const std::vector<uint8_t>& last, const std::vector<uint8_t>& now,
               const std::vector<Graphics::Span>& rows)
{
    int n = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (now[y * 640 + x] != last[y * 640 + x]) n += x < rows[y].left || x > rows[y].right;
    return n;
}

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

// A host that keeps its copy of the screen through take_changes() alone
// sees the screen as it is after every kind of drawing, and is told of
// every pixel that changed.
TEST_F(GraphicsTest, ChangesTakenKeepACopyOfTheScreen)
{
    std::vector<uint8_t> copy(640 * 480, 0xEE), last = screen();
    std::vector<Graphics::Span> rows(480);
    EXPECT_TRUE(g.take_changes(copy.data(), rows.data()));
    for (const auto& r : rows) ASSERT_TRUE(r.left == 0 && r.right == 639);   // the first look: everything
    EXPECT_EQ(copy, last);

    std::vector<uint8_t> img(g.image_size(0, 0, 29, 19));
    g.set_fill_style(gfx::SOLID_FILL, 5);
    g.bar(20, 20, 49, 39);
    g.get_image(20, 20, 49, 39, img.data());
    struct Step {
        const char* what;
        std::function<void()> draw;
    };
    const Step steps[] = {
        {"nothing", [] {}},
        {"a bar", [&] { g.bar(100, 50, 300, 120); }},
        {"the same bar again", [&] { g.bar(100, 50, 300, 120); }},
        {"a slanted line", [&] { g.line(5, 470, 630, 10); }},
        {"a polyline",
         [&] {
             g.move_to(0, 200);
             for (int x = 0; x < 640; x += 7) g.line_to(x, 200 + (x * 37) % 50);
         }},
        {"a column by line_to",
         [&] {
             g.move_to(600, 10);
             g.line_to(600, 300);
         }},
        {"thick dotted lines",
         [&] {
             g.set_line_style(gfx::DOTTED_LINE, 0, gfx::THICK_WIDTH);
             g.line(10, 10, 10, 200);
             g.line(20, 300, 400, 320);
             g.set_line_style(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
         }},
        {"a rectangle in exclusive-or",
         [&] {
             g.set_write_mode(gfx::XOR_PUT);
             g.rectangle(90, 40, 310, 130);
         }},
        {"straight lines in exclusive-or",
         [&] {
             g.line(321, 267, 321, 277);
             g.line(0, 479, 639, 479);
             g.move_to(50, 5);
             g.line_to(50, 0);
         }},
        {"a slanted line in exclusive-or",
         [&] {
             g.line(0, 0, 639, 479);
             g.set_write_mode(gfx::COPY_PUT);
         }},
        {"a flood fill",
         [&] {
             g.set_fill_style(gfx::SOLID_FILL, 3);
             g.flood_fill(200, 80, 15);
         }},
        {"text",
         [&] {
             g.set_color(14);
             g.out_text_xy(220, 290, "Size: 640");
         }},
        {"an image copied", [&] { g.put_image(500, 400, img.data(), gfx::COPY_PUT); }},
        {"an image in exclusive-or", [&] { g.put_image(505, 405, img.data(), gfx::XOR_PUT); }},
        {"pixels in a viewport",
         [&] {
             g.set_viewport(300, 300, 400, 400, 1);
             g.put_pixel(5, 5, 9);
             g.put_pixel(200, 5, 9);
             g.set_viewport(0, 0, 639, 479, 1);
         }},
        {"console text that scrolls",
         [&] {
             for (int i = 0; i < 62; ++i) g.console_write("line\n");
         }},
        {"a cleared screen", [&] { g.clear_device(); }},
        {"graphics again",
         [&] {
             g.init_graph();
             g.put_pixel(7, 7, 7);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.draw();
        const auto now = screen();
        EXPECT_TRUE(g.take_changes(copy.data(), rows.data()));
        EXPECT_EQ(std::mismatch(copy.begin(), copy.end(), now.begin()).first - copy.begin(), 640 * 480)
            << "the first pixel the copy has wrong";
        EXPECT_EQ(unreported(last, now, rows), 0);
        last = now;
    }
    // Nothing drawn since: nothing to take.
    EXPECT_TRUE(g.take_changes(copy.data(), rows.data()));
    for (const auto& r : rows) EXPECT_GT(r.left, r.right);
    g.restore_crt_mode();
    EXPECT_FALSE(g.take_changes(copy.data(), rows.data()));
}

// The play marker, a straight line in exclusive-or mode drawn and at once
// erased over and over, as a host that keeps its copy through
// take_changes() sees it between any two of its draws: the copy is the
// screen as if every line had been drawn as it came, and every pixel it
// changed is reported, also when the marker goes without a pixel drawn.
TEST_F(GraphicsTest, AHostsCopyFollowsThePlayMarkerBetweenAnyTwoOfItsDraws)
{
    std::vector<uint8_t> copy(640 * 480, 0xEE), last = screen();
    std::vector<Graphics::Span> rows(480);
    g.take_changes(copy.data(), rows.data());
    g.set_color(15);
    g.set_write_mode(gfx::XOR_PUT);
    auto marker = [&](int x) { g.line(x, 267, x, 277); };
    struct Step {
        const char* what;
        std::function<void()> draw;
        int on;   // marker pixels on the screen after it
    };
    const Step steps[] = {
        {"drawn", [&] { marker(321); }, 11},
        {"nothing more", [] {}, 11},
        {"erased", [&] { marker(321); }, 0},
        {"drawn and erased", [&] { marker(321), marker(321); }, 0},
        {"drawn, erased, drawn", [&] { marker(322), marker(322), marker(322); }, 11},
        {"erased, drawn one on", [&] { marker(322), marker(323); }, 11},
        {"and one on again", [&] { marker(323), marker(324); }, 11},
        {"two at once", [&] { marker(325); }, 22},
        {"a bar over it",
         [&] {
             g.set_fill_style(gfx::SOLID_FILL, 2);
             g.bar(300, 260, 340, 280);
         },
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.draw();
        const auto now = screen();
        EXPECT_EQ(count(15, 300, 260, 340, 280), step.on);
        g.take_changes(copy.data(), rows.data());
        EXPECT_EQ(copy, now);
        EXPECT_EQ(unreported(last, now, rows), 0);
        last = now;
    }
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
