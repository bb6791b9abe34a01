// The scope and the drawing primitives its speed rests on, pixel for pixel:
// each case draws on a switched-on machine and compares a hash of the whole
// screen, and how often the screen's version rose, with what the drawing
// code gave before the line algorithm changed. The expected figures in the
// tables were taken by running these same cases on that code.
#include <climits>
#include <cstdio>
#include <functional>

#include "../support/bytes.h"
#include "core/screen.h"
#include "machine/machine_impl.h"
#include "screen_support.h"

namespace {
// Runs table rows through the drawing code and reduces each result to two figures: a hash of the
// screen and a count of version steps. The helpers build the input, namely a block of sample bytes
// or a star of lines, and each test sets the program or graphics state for a row before handing
// its drawing to expect_drawing as a callable. The count starts inside expect_drawing, so set-up
// drawing must come before that call. Mismatches are reported without stopping, so one run shows
// every row that differs.
std::string hex(uint64_t h)
{
    // The text needs 19 bytes: "0x", 16 digits and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(h));
    return text;
}

enum class Wave { silence, swings, noise, saw };

// The whole block, so that a window past the length shows the same kind.
void fill(std::vector<uint8_t>& block, Wave kind)
{
    // The seed restarts on every call, so a noise row gets the same bytes whatever ran before it.
    // It must not be zero, because the shift and exclusive-or steps below would then yield zero
    // for ever.
    uint32_t seed = 0x2545F491u;
    for (std::size_t s = 0; s < block.size(); ++s) {
        switch (kind) {
        case Wave::silence: block[s] = 128; break;
        case Wave::swings: block[s] = s % 2 ? 255 : 0; break;
        case Wave::noise:
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            block[s] = static_cast<uint8_t>(seed >> 24);
            break;
        // The cast keeps the low eight bits, so the ramp wraps unevenly: s = 36 gives 252 and s =
        // 37 gives 259, stored as 3.
        case Wave::saw: block[s] = static_cast<uint8_t>(s * 7); break;
        }
    }
}

struct Expected {
    // Covers one screen, or two when a second drawing step is given, the second hashed on from the
    // first.
    uint64_t hash;
    uint64_t versions;   // drawing calls that changed the screen
};

class ScopePixelsTest : public ScreenTest {
protected:
    // Runs `draw`, then compares the screen after it (and after `then`,
    // when given) and the versions it raised with `want`.
    void expect_drawing(const std::string& what, const Expected& want, const std::function<void()>& draw,
                        const std::function<void()>& then = {})
    {
        // Read before the first drawing call; the final figure is the difference, so versions
        // raised by set-up do not matter.
        const uint64_t v0 = host.machine().screen_version();
        draw();
        uint64_t h = fnv1a_64(host.screen());
        if (then) {
            then();
            // Passing the first hash as the start value keeps the first screen in the result. A
            // fault in the first drawing still shows even if the second one paints over it.
            h = fnv1a_64(host.screen(), h);
        }
        const uint64_t versions = host.machine().screen_version() - v0;
        // Compared as text so that a failure prints both hashes in the form used by the tables.
        EXPECT_EQ(hex(h), hex(want.hash)) << what;
        EXPECT_EQ(versions, want.versions) << what;
    }
};

struct WaveCase {
    const char* sample;
    Wave kind;
    uint16_t length;
    int zoomed;   // 1 the whole sample, 0 the window from wave_pos
    // In the window rows the expected count is twice the columns left before 65535, at most 640:
    // position 64895 leaves exactly 640 and gives 1280, 65000 leaves 535 and gives 1070, and 65535
    // gives 0. The length does not enter into it, as the row with length 1 at 30000 still expects
    // 1280.
    uint16_t wave_pos;
    Expected want;   // draw_wave(1) on the main screen, then draw_wave(0)
};

TEST_F(ScopePixelsTest, DrawWaveGivesTheSamePixels)
{
    // Hashes and version counts taken from the drawing code before the line algorithm changed.
    const WaveCase cases[] = {
        {"silence", Wave::silence, 1, 1, 0, {0x2d4916bd6aee807f, 4}},
        {"silence", Wave::silence, 640, 1, 0, {0xab13ced3b43cdc75, 643}},
        {"silence", Wave::silence, 65535, 1, 0, {0xab13ced3b43cdc75, 643}},
        {"full swings", Wave::swings, 1, 1, 0, {0x4e7887d7b864887f, 4}},
        {"full swings", Wave::swings, 2, 1, 0, {0xf28446239c3308e5, 5}},
        {"full swings", Wave::swings, 639, 1, 0, {0xf28446239c3308e5, 5}},
        {"full swings", Wave::swings, 640, 1, 0, {0x349ed051a3f4a0e5, 643}},
        {"full swings", Wave::swings, 1281, 1, 0, {0x207e995d837ca0e5, 1283}},
        {"full swings", Wave::swings, 5000, 1, 0, {0x207e995d837ca0e5, 1283}},
        {"full swings", Wave::swings, 65535, 1, 0, {0x207e995d837ca0e5, 1283}},
        {"noise", Wave::noise, 1, 1, 0, {0x14ddeac523c6be6f, 4}},
        {"noise", Wave::noise, 641, 1, 0, {0x8a14c78580ff641d, 644}},
        {"noise", Wave::noise, 5000, 1, 0, {0x7ba173e371d94b9d, 2477}},
        {"noise", Wave::noise, 32768, 1, 0, {0x6333cd26a5cf9de7, 4889}},
        {"noise", Wave::noise, 65534, 1, 0, {0x199c7b1ef2aae0a7, 5709}},
        {"noise", Wave::noise, 65535, 1, 0, {0x199c7b1ef2aae0a7, 5709}},
        {"saw", Wave::saw, 640, 1, 0, {0x46e4c09f7c0641dd, 643}},
        {"saw", Wave::saw, 12345, 1, 0, {0xfb4e9a880c713b37, 9210}},
        {"saw", Wave::saw, 65535, 1, 0, {0xd4d01c7ad9561e4d, 13300}},
        {"silence", Wave::silence, 65535, 0, 0, {0xd7d077978e501735, 1280}},
        {"full swings", Wave::swings, 65535, 0, 0, {0x0f10885e8eadc2e5, 1280}},
        {"full swings", Wave::swings, 65535, 0, 64895, {0x6cf5bc3745df2b35, 1280}},
        {"full swings", Wave::swings, 65535, 0, 65535, {0x98bb6d3e5311f935, 0}},
        {"noise", Wave::noise, 65535, 0, 0, {0x72cfb42082d87dd7, 1280}},
        {"noise", Wave::noise, 65535, 0, 1000, {0x2b631aee9a9b14f5, 1280}},
        {"noise", Wave::noise, 1, 0, 30000, {0xb3e6a39bdf29fa77, 1280}},
        {"noise", Wave::noise, 65535, 0, 65000, {0x45a1a07b5cd13ad7, 1070}},
        {"saw", Wave::saw, 65535, 0, 64895, {0x252e252a1034abcd, 1280}},
        {"saw", Wave::saw, 65535, 0, 65300, {0x2f553527911eeaaf, 470}},
    };
    for (const WaveCase& c : cases) {
        const std::string what = std::string(c.sample) + ", length " + std::to_string(c.length) +
                                 (c.zoomed ? ", whole view" : ", window at " + std::to_string(c.wave_pos));
        // Rewrites the fixture's block in place. Its size stays the same, so the pointer to it
        // stored during set-up remains valid.
        fill(wave_block, c.kind);
        length = c.length;
        wave_pos = c.wave_pos;
        zoomed = c.zoomed;
        // Comes before expect_drawing reads its starting version, so the main screen's own drawing
        // is not counted.
        display();
        expect_drawing(
            what, c.want, [] { draw_wave(1); }, [] { draw_wave(0); });
    }
}

// Lines from (x, y) to (x + dx, y + dy) for every sign and axis order of
// the given offsets: all eight octants, their borders and the axes.
void star(int x, int y, std::initializer_list<std::pair<int, int>> offsets)
{
    // Local, so every star begins with colour 1 and two equal calls draw identical lines. The
    // exclusive-or scene relies on this to cancel its first pass.
    int color = 1;
    for (auto [a, b] : offsets)
        for (int swap = 0; swap < 2; ++swap)
            for (int sx : {1, -1})
                for (int sy : {1, -1}) {
                    // The pair (3, 1) gives (±3, ±1) without the swap and (±1, ±3) with it. When
                    // an offset is 0 or both are equal, some of the eight lines coincide.
                    const int dx = sx * (swap ? b : a), dy = sy * (swap ? a : b);
                    gfx::set_color(color);
                    // Cycles through 1 to 15 and skips 0. Consecutive lines thus differ in colour,
                    // so even a repeated line or point changes the screen: ten offsets make 80
                    // lines and 80 versions.
                    color = color % 15 + 1;
                    gfx::line(x, y, x + dx, y + dy);
                }
}

// A point, axis lines, shallow slopes and both sides of the step from 149 to 150 at the exact
// diagonal. The largest offset, 239, keeps a star centred on (320, 240) within rows 1 to 479.
const std::initializer_list<std::pair<int, int>> kOffsets = {
    {0, 0}, {1, 0}, {3, 1}, {9, 0}, {200, 37}, {150, 149}, {150, 150}, {239, 5}, {120, 61}, {31, 30},
};

struct Scene {
    const char* what;
    std::function<void()> draw;
    Expected want;
};

TEST_F(ScopePixelsTest, LinesBarsAndFillsGiveTheSamePixels)
{
    // Hashes and version counts taken from the drawing code before the line algorithm changed.
    const Scene scenes[] = {
        {"thin solid lines in every octant", [] { star(320, 240, kOffsets); }, {0x0008759d1482549a, 80}},
        {"a polyline through every octant",
         [] {
             gfx::set_color(14);
             gfx::move_to(300, 200);
             // Eleven segments but ten versions: the repeated (300, 170) only repaints a pixel
             // that already has the colour. The first element names the pair type so that the bare
             // braces after it can be converted.
             for (auto [x, y] : {std::pair{340, 210},
                                 {345, 260},
                                 {344, 300},
                                 {300, 301},
                                 {250, 290},
                                 {255, 240},
                                 {256, 180},
                                 {300, 170},
                                 {300, 170},
                                 {301, 120},
                                 {600, 119}})
                 gfx::line_to(x, y);
         },
         {0xbdfe3bf3538ebd45, 10}},
        {"lines clipped at the viewport",
         [] {
             // Coordinates count from the viewport's corner, so the visible range is 0 to 300
             // across and 0 to 220 down.
             gfx::set_viewport(100, 80, 400, 300, 1);
             star(20, 30, kOffsets);
             star(290, 210, kOffsets);
             gfx::set_color(9);
             gfx::line(-50, 100, 400, 120);
             gfx::line(150, -40, 160, 300);
             gfx::line(-10, -10, 310, 230);
             gfx::line(-500, 50, -20, 60);   // wholly outside
             gfx::set_color(11);
             gfx::move_to(40, -30);
             // Five of these nine segments change the screen. The ones along y 250, x 301 and x -1
             // lie wholly outside, and the step from (0, 220) to (-1, 220) touches only a pixel
             // already in colour 11. With 160 star lines and three single lines that makes 168.
             for (auto [x, y] : {std::pair{40, 250},
                                 {41, 250},
                                 {41, 100},
                                 {301, 100},
                                 {301, -5},
                                 {0, 0},
                                 {0, 220},
                                 {-1, 220},
                                 {-1, 0}})
                 gfx::line_to(x, y);
         },
         {0xe0d34921beedd766, 168}},
        {"lines past the viewport without its clip",
         [] {
             gfx::set_viewport(100, 80, 400, 300, 0);
             star(20, 30, kOffsets);
             // This centre is outside the viewport but lands at (600, 460) on the screen. All 80
             // lines count, since without the clip the viewport only moves the origin.
             star(500, 380, kOffsets);
         },
         {0xdce4a40a08d9de45, 160}},
        {"lines from far off the screen",
         [] {
             gfx::set_color(12);
             gfx::line(-100000, -30000, 700, 400);
             gfx::line(-2000000000, 240, 2000000000, 241);
             // Each span is 4294967295, too large for a signed 32-bit difference.
             gfx::line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
             // INT_MAX + INT_MIN is -1, so every point has x + y = -1. The line passes the
             // screen's top left corner one pixel outside and changes nothing.
             gfx::line(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
             gfx::line(5, -1999999999, 600, 1999999999);
             // Rises 12824 rows over 300639 columns, so it passes row 0 near x -288771, long
             // before the screen's left edge, and adds no version.
             gfx::line(-300000, 479, 639, -12345);
             gfx::line(700, 10, 900, 400);   // wholly off the screen
             // Spans beyond 31 bits, entering the screen between two rows (columns).
             gfx::line(INT_MIN, 0, INT_MAX, 401);
             gfx::line(0, INT_MIN, 401, INT_MAX);
             gfx::line(-3, -100, INT_MAX, INT_MAX - 5);
             gfx::set_viewport(200, 100, 500, 400, 1);
             gfx::line(INT_MIN + 5, 37, INT_MAX, 150);
             // Runs along y = x + 1000, below the viewport's last row at 300, so nothing is drawn.
             gfx::line(-70000, -69000, 90000, 91000);
         },
         {0x38aa8ac45fd4c181, 8}},
        {"dotted lines",
         [] {
             gfx::set_line_style(gfx::DOTTED_LINE, 0, gfx::NORM_WIDTH);
             star(320, 240, kOffsets);
             gfx::set_viewport(100, 80, 400, 300, 1);
             star(10, 15, kOffsets);   // the pattern counts from the start, off the viewport too
             // The first 1003 columns lie left of the viewport, and the dots seen inside depend on
             // those steps being counted.
             gfx::line(-1003, 40, 250, 47);
             gfx::move_to(200, -20);
             gfx::line_to(200, 150);   // straight down, dotted
         },
         {0xe6ef74d2b6060b34, 162}},
        {"thick lines, solid and dotted",
         [] {
             gfx::set_line_style(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);
             star(200, 200, kOffsets);
             gfx::set_line_style(gfx::DOTTED_LINE, 0, gfx::THICK_WIDTH);
             star(450, 300, kOffsets);
             gfx::set_viewport(50, 50, 300, 250, 1);
             gfx::set_line_style(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);
             // The far corner is the viewport's own, 300 - 50 and 250 - 50, so the outer part of
             // the thick sides is clipped. The whole rectangle counts as one version.
             gfx::rectangle(0, 0, 250, 200);   // along the viewport's edges
             gfx::line(-20, 100, 400, 110);
             gfx::move_to(120, -10);
             gfx::line_to(120, 120);   // straight down, thick
         },
         {0xda5952142706c986, 163}},
        {"exclusive-or lines drawn twice",
         [] {
             gfx::set_fill_style(gfx::SOLID_FILL, 6);
             gfx::bar(100, 100, 500, 400);
             gfx::set_write_mode(gfx::XOR_PUT);
             // The second pass inverts the same pixels again, which leaves only the bar. The count
             // still holds every call: 1 for the bar and 2 × 83 for the passes, 167 in all.
             for (int pass = 0; pass < 2; ++pass) {
                 star(300, 250, kOffsets);
                 gfx::set_color(13);
                 gfx::rectangle(120, 130, 480, 380);
                 gfx::set_line_style(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);
                 gfx::line(90, 390, 510, 110);
                 gfx::set_line_style(gfx::DOTTED_LINE, 0, gfx::NORM_WIDTH);
                 gfx::line(90, 110, 510, 390);
                 // Needed for the cancelling: without it the second pass would draw its star and
                 // rectangle dotted, unlike the first.
                 gfx::set_line_style(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
             }
         },
         {0x4b0460db4070b4c3, 167}},
        {"exclusive-or lines over each other",
         [] {
             gfx::set_write_mode(gfx::XOR_PUT);
             star(320, 240, kOffsets);
             gfx::set_color(0x1B);   // drawn with its low four bits
             gfx::move_to(10, 10);
             // Here the repeated (10, 10) does count, because inverting a single pixel changes it.
             // All seven segments raise the version, where the polyline in plain copy mode loses
             // one.
             for (auto [x, y] : {std::pair{600, 400}, {10, 400}, {600, 10}, {10, 10}, {10, 10}, {10, 300}, {10, 5}})
                 gfx::line_to(x, y);
             gfx::set_color(0);   // inverts nothing
             gfx::line(0, 240, 639, 240);
             gfx::set_viewport(200, 150, 440, 330, 1);
             gfx::set_color(7);
             // Only the right and bottom sides reach into the viewport.
             gfx::rectangle(-5, -5, 100, 100);
         },
         {0x03f28f516563e10d, 88}},
        {"bars",
         [] {
             gfx::set_fill_style(gfx::SOLID_FILL, 3);
             gfx::bar(10, 10, 200, 100);
             gfx::set_fill_style(gfx::SOLID_FILL, 0x1D);
             gfx::bar(300, 200, 150, 50);   // corners given the other way round
             gfx::bar(-100, 300, 50, 600);
             gfx::bar(630, 470, 2000, 2000);
             gfx::bar(320, 240, 320, 240);
             gfx::set_fill_style(gfx::EMPTY_FILL, 9);
             // An empty fill paints the background colour and ignores the 9. It lies inside the
             // first bar, so the cleared square shows.
             gfx::bar(20, 20, 60, 60);
             gfx::set_fill_style(gfx::SOLID_FILL, 10);
             // The width, 4294967296 pixels, does not fit in 32 bits, so the corners have to be
             // cut to the screen before any width is worked out.
             gfx::bar(INT_MIN, 420, INT_MAX, 425);
             gfx::set_viewport(400, 300, 600, 450, 1);
             gfx::bar(-50, -50, 100, 60);
             gfx::bar(150, 100, 400, 400);
             gfx::set_viewport(400, 300, 600, 450, 0);
             gfx::set_fill_style(gfx::SOLID_FILL, 12);
             // The same corners as the clipped bar before, now reaching past (600, 450) to the
             // edges of the screen.
             gfx::bar(150, 100, 400, 400);
             gfx::set_fill_style(gfx::SOLID_FILL, 12);
             gfx::bar(150, 100, 400, 400);   // again: nothing changes
         },
         {0xcaacbd011421cca2, 10}},
        {"flood fills",
         [] {
             gfx::set_color(15);
             gfx::rectangle(50, 50, 300, 250);
             // The two lines from (50, 150) and the diagonal cut the rectangle into closed areas;
             // each of the first two seeds fills its own without leaking.
             gfx::line(50, 150, 200, 150);
             gfx::line(200, 150, 200, 100);
             gfx::line(100, 50, 250, 250);
             gfx::set_fill_style(gfx::SOLID_FILL, 4);
             gfx::flood_fill(60, 200, 15);
             gfx::set_fill_style(gfx::SOLID_FILL, 5);
             gfx::flood_fill(60, 60, 15);
             gfx::flood_fill(60, 60, 15);   // the same fill again
             gfx::flood_fill(50, 50, 15);   // on the border: nothing
             gfx::set_fill_style(gfx::SOLID_FILL, 2);
             // Only the area filled from (60, 200) has colour 4. The white lines and the area in
             // colour 5 no longer stop the fill, so it paints over them and the rest of the
             // screen.
             gfx::flood_fill(290, 60, 4);   // the border is another colour: spills out
             gfx::set_color(11);
             gfx::rectangle(400, 300, 600, 450);
             gfx::set_viewport(450, 350, 639, 479, 1);
             gfx::set_fill_style(gfx::SOLID_FILL, 13);
             gfx::flood_fill(10, 10, 11);   // open to the viewport's edges
             gfx::set_fill_style(gfx::EMPTY_FILL, 13);
             // Starts at (550, 370) on the screen, within the area just filled with 13, and turns
             // it back to the background colour.
             gfx::flood_fill(100, 20, 11);
             gfx::flood_fill(-5, 10, 11);   // seed outside the viewport
         },
         {0x4bd6d08145ee35f3, 10}},
        {"stroked text",
         [] {
             gfx::set_color(10);
             gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 2);
             gfx::out_text_xy(20, 20, "Stroked $[text] 0123456789 gjpqy");
             gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 7);
             gfx::out_text_xy(20, 60, "WAVE xyz");
             gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, gfx::USER_CHAR_SIZE);
             // Three times the width and five halves of the height, used by the user size chosen
             // above. Each string counts as one version, however many strokes it takes.
             gfx::set_user_char_size(3, 1, 5, 2);
             gfx::out_text_xy(20, 200, "Zoom!");
             gfx::set_viewport(100, 300, 300, 340, 1);
             gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 6);
             gfx::out_text_xy(-20, -10, "clipped ABC");
         },
         {0xb851c7fc0369c0bd, 4}},
    };
    for (const Scene& s : scenes) {
        // Scenes leave their viewport, line style and write mode set. Starting the graphics again
        // gives the next one the defaults and an empty screen, so the order of the table does not
        // matter.
        gfx::init_graph();
        expect_drawing(s.what, s.want, s.draw);
    }
}
}   // namespace
