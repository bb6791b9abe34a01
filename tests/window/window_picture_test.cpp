// The window's picture on SDL's offscreen display, through the window's
// framebuffer and through SDL's software renderer: after every frame the
// window holds the program's screen with the driver's cursor, scaled by a
// whole number, centred and framed in black, although only what the
// adapter reports drawn (and where the cursor is and was) was compared.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine/graphics/graphics.h"
#include "machine/host/window/window_picture.h"
#include "machine/machine.h"

namespace {

// Draws on a Graphics screen, passes what changed to a WindowPicture as the window thread would,
// then reads the window's surface back and compares it pixel by pixel with a picture worked out
// separately. show() takes one frame and remembers its mode and cursor. expected() and
// wrong_pixels() rely on that memory and on the live screen, so a check has to follow show()
// before anything more is drawn. The parameterised tests run once for each way of drawing; the
// last test looks at window flags alone.
constexpr int kWindowW = 1300, kWindowH = 980;   // scale 2, 10 pixels of frame around

class WindowPictureTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // SDL reads these variables when it starts the display and when it makes a renderer, so
        // both are settled before SDL_Init() and picture_.open().
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // A driver inherited from the caller's environment has to go too, or it could steer the
        // framebuffer run onto a renderer.
        if (GetParam().empty())
            unsetenv("SDL_RENDER_DRIVER");
        else
            setenv("SDL_RENDER_DRIVER", GetParam().c_str(), 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("picture", 0, 0, kWindowW, kWindowH, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_TRUE(picture_.open(window_, DisplayGpu::none)) << picture_.error();
        ASSERT_EQ(g_.init_graph(), gfx::GR_OK);
    }
    void TearDown() override
    {
        // The picture is closed while its window and SDL still exist. GoogleTest calls TearDown()
        // even after a failed ASSERT in SetUp(), hence the null check on the window.
        picture_.close();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
        unsetenv("SDL_RENDER_DRIVER");
    }

    // One frame as the window thread shows it.
    bool show(bool cursor = false, int x = 0, int y = 0)
    {
        graphics_ = g_.take_changes(copy_.data(), drawn_.data());
        cursor_ = cursor;
        cx_ = x;
        cy_ = y;
        return picture_.show(copy_.data(), drawn_.data(), graphics_, cursor, x, y);
    }

    // The colour picture pixel (x, y) should have: the screen's, black in
    // text mode, or the cursor's.
    uint32_t expected(int x, int y) const
    {
        static const char* shape[] = {"X", "XX", "X.X", "X..X", "X...X", "X....X", "X..XXX", "X.X", "XX", "X"};
        // The row test comes first and keeps the index into shape within its ten rows; the length
        // of the row's string is the cursor's right edge there. With the cursor at (-3, -4),
        // picture pixel (0, 0) falls on row 4, column 3 of "X...X" and is white, and (1, 0) falls
        // on the closing X and is black.
        if (cursor_ && y >= cy_ && y < cy_ + 10 && x >= cx_ && x - cx_ < static_cast<int>(std::strlen(shape[y - cy_])))
            return shape[y - cy_][x - cx_] == 'X' ? 0x000000 : 0xFFFFFF;
        // Reached only outside the cursor, so a cursor shown in text mode still stands out from
        // the black.
        return graphics_ ? Graphics::palette[g_.pixel(x, y)] : 0x000000;
    }

    // Window pixels that are not what the frame should show.
    int wrong_pixels()
    {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        // -1 can never equal the expected 0, so a missing surface or one without 4-byte pixels
        // fails the check instead of passing unread.
        if (s == nullptr || s->format->BytesPerPixel != 4) return -1;
        const int scale = 2, ox = (s->w - 640 * scale) / 2, oy = (s->h - 480 * scale) / 2;
        int wrong = 0;
        for (int wy = 0; wy < s->h; ++wy) {
            // The pitch counts bytes and may exceed the width in pixels, so the row is found
            // through a byte pointer before it is read as 32-bit pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + wy * s->pitch);
            for (int wx = 0; wx < s->w; ++wx) {
                Uint8 r = 0, gr = 0, b = 0;
                SDL_GetRGB(row[wx], s->format, &r, &gr, &b);
                const uint32_t got = uint32_t(r) << 16 | uint32_t(gr) << 8 | b;
                const int x = (wx - ox) / scale, y = (wy - oy) / scale;
                // Division rounds towards zero: at wx = 9 with ox = 10, x comes out as 0, not -1.
                // The frame on the left and top is therefore told by wx and wy themselves.
                const bool inside = wx >= ox && wy >= oy && x < 640 && y < 480;
                wrong += got != (inside ? expected(x, y) : 0x000000u);
            }
        }
        return wrong;
    }

    SDL_Window* window_ = nullptr;
    WindowPicture picture_;
    Graphics g_;
    std::vector<uint8_t> copy_ = std::vector<uint8_t>(640 * 480);
    // One span for each of the 480 screen rows.
    std::vector<Graphics::Span> drawn_ = std::vector<Graphics::Span>(480);
    bool graphics_ = false, cursor_ = false;
    int cx_ = 0, cy_ = 0;
};

TEST_P(WindowPictureTest, EveryFrameShowsTheScreenAndTheCursor)
{
    EXPECT_EQ(picture_.uses_renderer(), !GetParam().empty());
    // The first frame has to be presented in any case, since the window holds nothing of the
    // picture yet; the same call repeated has nothing to send.
    EXPECT_TRUE(show());
    EXPECT_EQ(wrong_pixels(), 0) << "the first frame";
    EXPECT_FALSE(show()) << "nothing drawn: nothing presented";

    struct Step {
        const char* what;
        void (*draw)(Graphics&);
        bool cursor;
        int x, y;
        bool presented;
    };
    // The steps build on one another: the screen, write mode, colour and last cursor place carry
    // over, so moving or removing a row changes what later rows mean.
    const Step steps[] = {
        {"a bar and a frame",
         [](Graphics& g) {
             g.set_fill_style(gfx::SOLID_FILL, 9);
             g.bar(10, 260, 630, 470);
             g.set_color(2);
             g.rectangle(150, 265, 490, 279);
         },
         false, 0, 0, true},
        {"the cursor", [](Graphics&) {}, true, 100, 300, true},
        {"the cursor moved", [](Graphics&) {}, true, 103, 100, true},
        {"the cursor at the corner", [](Graphics&) {}, true, 636, 475, true},
        {"the cursor off the top left", [](Graphics&) {}, true, -3, -4, true},
        {"the cursor hidden", [](Graphics&) {}, false, 0, 0, true},
        {"the play marker drawn",
         [](Graphics& g) {
             // In XOR mode the same line drawn twice restores what was under it, which the next
             // two steps use to erase.
             g.set_write_mode(gfx::XOR_PUT);
             g.set_color(15);
             g.line(321, 267, 321, 277);
         },
         false, 0, 0, true},
        {"the marker erased, drawn on and erased",
         [](Graphics& g) {
             // Only column 321 differs from the last frame, as column 322 is drawn and undone, yet
             // that is enough for a frame to be presented.
             g.line(321, 267, 321, 277);
             g.line(322, 267, 322, 277);
             g.line(322, 267, 322, 277);
         },
         false, 0, 0, true},
        {"drawn and erased between frames",
         [](Graphics& g) {
             // Touched pixels that end as they were must not cause a frame: presented is false
             // here.
             g.line(323, 267, 323, 277);
             g.line(323, 267, 323, 277);
             g.set_write_mode(gfx::COPY_PUT);
         },
         false, 0, 0, false},
        {"lines on many rows apart",
         [](Graphics& g) {
             g.set_color(14);
             for (int y = 0; y < 480; y += 23) g.line(y, y, y + 100, y);
         },
         true, 300, 200, true},
        {"a slanted line", [](Graphics& g) { g.line(0, 479, 639, 0); }, true, 300, 200, true},
        {"text mode", [](Graphics& g) { g.restore_crt_mode(); }, true, 20, 20, true},
        {"graphics again",
         [](Graphics& g) {
             g.init_graph();
             g.set_fill_style(gfx::SOLID_FILL, 4);
             g.bar(0, 0, 639, 257);
         },
         false, 0, 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.draw(g_);
        EXPECT_EQ(show(step.cursor, step.x, step.y), step.presented);
        EXPECT_EQ(wrong_pixels(), 0);
    }
    // No show() comes between, so the whole picture has to come from what the last step left,
    // cursor state included.
    picture_.redraw();
    EXPECT_EQ(wrong_pixels(), 0) << "redrawn whole";
}

// What a frame sent, in picture pixels: the window looks less often at a
// picture that moves by itself in small steps (the play marker).
TEST_P(WindowPictureTest, EachFrameSaysHowMuchItSent)
{
    EXPECT_TRUE(show());
    EXPECT_EQ(picture_.last_change(), 640 * 480) << "the first frame";
    g_.set_write_mode(gfx::XOR_PUT);
    g_.set_color(15);
    g_.line(321, 267, 321, 277);
    EXPECT_TRUE(show());
    // Rows 267 to 277 of one column make 11 pixels.
    EXPECT_EQ(picture_.last_change(), 11) << "the marker drawn";
    g_.line(321, 267, 321, 277);
    g_.line(323, 267, 323, 277);
    EXPECT_TRUE(show());
    // The changed stretch of each row runs from column 321 to 323, and the unchanged column 322
    // between them counts as well: 3 pixels on 11 rows, 33.
    EXPECT_EQ(picture_.last_change(), 3 * 11) << "the marker moved two columns on";
    g_.line(323, 267, 323, 277);
    g_.line(323, 267, 323, 277);
    EXPECT_FALSE(show());
    EXPECT_EQ(picture_.last_change(), 0) << "drawn and erased between frames";
    g_.set_write_mode(gfx::COPY_PUT);
    g_.set_fill_style(gfx::SOLID_FILL, 9);
    g_.bar(10, 260, 109, 269);
    EXPECT_TRUE(show());
    // Both ends of a bar are included: columns 10 to 109 and rows 260 to 269 give 1000 pixels. The
    // marker left at column 323 is unchanged and adds nothing.
    EXPECT_EQ(picture_.last_change(), 100 * 10) << "a bar";
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowPictureTest, ::testing::Values(std::string(), std::string("software")),
                         [](const auto& info) { return info.param.empty() ? "Framebuffer" : "SoftwareRenderer"; });

// The window is made for OpenGL only where a GPU renderer will be tried.
TEST(WindowFlags, OpenGlOnlyWhereTheDisplayOffersAGpu)
{
    // window_flags() answers by this variable as well as by its argument, so the test starts
    // without it.
    unsetenv("SDL_RENDER_DRIVER");
    EXPECT_EQ(WindowPicture::window_flags(DisplayGpu::none), 0u);
    EXPECT_EQ(WindowPicture::window_flags(DisplayGpu::unknown), 0u);
    EXPECT_EQ(WindowPicture::window_flags(DisplayGpu::likely), uint32_t{SDL_WINDOW_OPENGL});
    setenv("SDL_RENDER_DRIVER", "software", 1);   // the user's renderer: SDL makes its window
    EXPECT_EQ(WindowPicture::window_flags(DisplayGpu::likely), 0u);
    unsetenv("SDL_RENDER_DRIVER");
}

}   // namespace
