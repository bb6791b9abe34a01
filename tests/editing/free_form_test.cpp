// Free-hand drawing through the mouse: strokes, the pointer heights, the
// scrolling edges and the ways the mode ends.
#include "core/state/state.h"
#include "editor_session.h"
#include "machine/machine_impl.h"

namespace {
class FreeForm : public EditorSession {
protected:
    void start_free_form()
    {
        enter_edit_menu();
        host->click(at::MENU_X, at::E_FREE);   // the pointer is now in the scope
    }
    void hover(int x, int y)
    {
        host->move(x, y);
        ASSERT_TRUE(host->wait_idle());
    }
    // The cross-hair's vertical line at `column`, drawn by exclusive-or
    // over the scope, shows at row 20 (no wave, no grid row there).
    bool cross_hair_at(int column) { return host->pixel(column, 20) == (column % 64 == 63 ? 12 : 4); }
    void end_with_right_click()
    {
        host->press(2);
        ASSERT_TRUE(host->wait_idle());
        host->release(2);
        ASSERT_TRUE(host->wait_idle());
    }
};

// Pointer rows for a stroke: the two extremes first, then a spread.
int stroke_row(int k) { return k == 0 ? 0 : k == 1 ? 255 : (k * 37) % 256; }
}   // namespace

TEST_F(FreeForm, FastStrokeSetsEveryColumnItPassesOnePerPoll)
{
    const struct {
        int polls;
        int reached;
    } cases[] = {{200, 300}, {120, 220}};
    for (const auto& c : cases) {
        std::vector<uint8_t> silence(2000, 128);
        load(silence);
        start_free_form();
        hover(100, 128);
        host->press(1);
        ASSERT_TRUE(host->wait_idle());
        // The pointer is pulled back to the drawing column after every poll;
        // each further hand movement to column 300 advances it by one. A
        // movement that meets the held button's repeat poll is pulled back
        // unseen, as a hand's would be; the hand then moves again.
        for (int k = 0; k < c.polls; ++k) {
            do {
                host->move(300, stroke_row(k));
                ASSERT_TRUE(host->wait_idle());
            } while (host->machine().mouse.cursor().x == 100 + k);
            ASSERT_EQ(host->machine().mouse.cursor().x, 101 + k);
        }
        host->release(1);
        ASSERT_TRUE(host->wait_idle());
        end_with_right_click();
        away();

        for (int col = 100; col < c.reached; ++col)
            ASSERT_EQ(smp_wave[col], 255 - stroke_row(col - 100)) << "column " << col;
        EXPECT_EQ(smp_wave[c.reached], 255 - stroke_row(c.polls - 1));
        for (int col = c.reached + 1; col < 640; ++col) ASSERT_EQ(smp_wave[col], 128) << "column " << col;
        for (int col = 0; col < 100; ++col) ASSERT_EQ(smp_wave[col], 128) << "column " << col;
        EXPECT_EQ(smp_wave[100], 255);   // pointer row 0
        EXPECT_EQ(smp_wave[101], 0);     // pointer row 255
        EXPECT_EQ(length, 2000);
        // The scope was redrawn with the new values.
        EXPECT_EQ(host->pixel(100, 1), 2);
        EXPECT_EQ(host->pixel(101, 256), 2);
        click(at::MENU_X, at::E_QUIT);
    }
}

TEST_F(FreeForm, EdgeColumnsScrollOncePerArrival)
{
    load(pattern(2000));
    start_free_form();
    const struct {
        int x, y;
        uint16_t wave_pos;
    } steps[] = {
        {639, 50, 320}, {639, 60, 320},   // staying on the edge does not scroll again
        {600, 60, 320}, {639, 60, 640}, {0, 60, 320}, {0, 70, 320}, {5, 70, 320}, {0, 70, 0}, {5, 70, 0}, {0, 70, 0},
    };
    for (const auto& s : steps) {
        hover(s.x, s.y);
        EXPECT_EQ(wave_pos, s.wave_pos) << s.x << "," << s.y;
    }
    const std::vector<uint8_t> wave = pattern(2000);
    EXPECT_EQ(sample(), wave);   // hovering never draws
    end_with_right_click();
}

TEST_F(FreeForm, RightButtonEndsTheModeOnlyWhenHeldAtAHoveringPoll)
{
    std::vector<uint8_t> silence(2000, 128);
    load(silence);
    start_free_form();
    hover(200, 100);
    EXPECT_TRUE(cross_hair_at(200));
    // The click that chose "Free form" drew nothing at the scope's centre.
    EXPECT_EQ(smp_wave[319], 128);

    // Right pressed and released during a stroke: not seen, the mode goes on.
    host->press(1);
    ASSERT_TRUE(host->wait_idle());
    host->press(2);
    ASSERT_TRUE(host->wait_idle());
    host->release(2);
    ASSERT_TRUE(host->wait_idle());
    host->release(1);
    ASSERT_TRUE(host->wait_idle());
    hover(250, 100);
    EXPECT_TRUE(cross_hair_at(250));
    EXPECT_FALSE(cross_hair_at(200));

    // Right still held when the stroke ends: the mode ends at once.
    host->press(1);
    ASSERT_TRUE(host->wait_idle());
    host->press(2);
    ASSERT_TRUE(host->wait_idle());
    host->release(1);
    ASSERT_TRUE(host->wait_idle());
    host->wait(0.6);   // the driver reports the held button again
    ASSERT_TRUE(host->wait_idle());
    host->release(2);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_FALSE(cross_hair_at(250));
    // Back in the edit menu: the pointer is held to the lower panel again.
    host->move(300, 100);
    ASSERT_TRUE(host->wait_idle());
    for (int x = 0; x < 640; ++x) ASSERT_FALSE(cross_hair_at(x)) << x;
    click(at::MENU_X, at::E_QUIT);
    // Each stroke began with the pointer on the present value's row, which
    // stands for the value one lower.
    EXPECT_EQ(smp_wave[200], 127);
    EXPECT_EQ(smp_wave[250], 127);
    for (int col : {199, 201, 249, 251}) EXPECT_EQ(smp_wave[col], 128) << col;
}

TEST_F(FreeForm, DoesNothingInTheWholeSampleView)
{
    load(pattern(2000));
    click(at::MENU_X, at::WHOLE);
    ASSERT_EQ(zoomed, 1);
    enter_edit_menu();
    host->move(at::MENU_X, at::E_FREE);
    ASSERT_TRUE(host->wait_idle());
    const std::vector<uint8_t> before = host->screen();
    host->click(at::MENU_X, at::E_FREE);
    // Still in the edit menu: a move into the scope is held to the lower panel.
    host->move(300, 100);
    host->press(1);
    ASSERT_TRUE(host->wait_idle());
    host->release(1);
    host->move(at::MENU_X, at::E_FREE);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(host->screen(), before);
    EXPECT_EQ(sample(), pattern(2000));
}
