// The parameter dialog as a user meets it: the knob dragged with the
// mouse, the number beside the prompt, "DO IT!" and "QUIT".
#include <cstring>

#include "core/state/state.h"
#include "fx_fixture.h"

// Follows one dialog from opening through a drag to "QUIT" by reading back text and pixels. The
// lower limit is negative, so the open dialog counts from zero: a value v is held as v + 90, and
// the initial 10 puts the knob's left edge at x + 111.
TEST_F(FxTest, AmplitudeTrackRunsFromMinus90To90WithZeroInTheMiddle)
{
    launch();
    open_fx();
    click(MENU_X, FX_AMPLITUDE);
    const Dialog& d = AMPLITUDE_DIALOG;

    EXPECT_TRUE(driver_cursor_shown());
    EXPECT_EQ(text_at(d.x + 5, d.y + 10, 14, highlight_text), "Amplification:");
    EXPECT_EQ(text_at(d.value_x(), d.y + 10, 3, status_text_color), " 10");
    // Track frame from x + 10 to x + 200 (180 values and the knob), panel beyond.
    EXPECT_EQ(host->pixel(d.x + 10, d.y + 25), menu_border_color);
    EXPECT_EQ(host->pixel(d.x + 200, d.y + 25), menu_border_color);
    EXPECT_EQ(host->pixel(d.x + 201, d.y + 25), menu_background);
    EXPECT_EQ(host->pixel(d.knob_x(10), d.y + 21), status_text_color);
    EXPECT_EQ(host->pixel(d.knob_x(10) + 8, d.y + 29), status_text_color);
    EXPECT_EQ(host->pixel(d.knob_x(10) - 1, d.y + 25), 0);

    drag_knob(d, d.knob_x(0));
    EXPECT_EQ(text_at(d.value_x(), d.y + 10, 3, status_text_color), "  0");
    EXPECT_EQ(value_of("amplitude"), 90);   // shifted by 90 while the dialog is open
    // The knob of 0 is centred on the track: (210 + 400) / 2 = 305.
    EXPECT_EQ(host->pixel(305, d.y + 25), status_text_color);
    EXPECT_EQ(host->pixel(d.knob_x(10) + 4, d.y + 25), 0);   // the old knob is gone
    // With x = 200 the knob of 0 fills columns 301 to 309, which leaves column 300 as bare track.
    EXPECT_EQ(host->pixel(d.x + 100, d.y + 25), 0);

    quit_dialog(d);
    EXPECT_FALSE(driver_cursor_shown());
    // Closing takes the shift back out: the 90 held during the dialog becomes 0 again.
    EXPECT_EQ(value_of("amplitude"), 0);
    EXPECT_EQ(host->pixel(d.x + 100, d.y + 25), main_background_color);
    EXPECT_EQ(host->pixel(d.x + d.width() + 5, d.y + 55), main_background_color);
}

TEST_F(FxTest, DraggingPastEitherEndStopsAtTheLimit)
{
    struct Case {
        bool more;
        int item;
        const Dialog* d;
        const char* low;
        const char* high;
    };
    const Case cases[] = {
        {false, FX_AMPLITUDE, &AMPLITUDE_DIALOG, "-90", " 90"}, {false, FX_CLIPPING, &CLIP_DIALOG, "  1", "127"},
        {false, FX_ECHO, &ECHO_DIALOG, "  1", "200"},           {true, MORE_FADE, &FADE_DIALOG, "  0", "100"},
        {true, MORE_FLANGE, &FLANGE_DIALOG, "-99", " 99"},      {true, MORE_DISTORTION, &DISTORT_DIALOG, "  2", "200"},
    };
    launch();
    open_fx();
    open_more_fx();
    for (const Case& c : cases) {
        // A first-menu case steps back to its menu here and returns at the end of the pass, so the
        // next pass again finds the second menu open.
        if (!c.more) click(MENU_X, MORE_QUIT);
        click(MENU_X, c.item);
        const Dialog& d = *c.d;
        drag_knob(d, 0);
        EXPECT_EQ(text_at(d.value_x(), d.y + 10, 3, status_text_color), c.low) << d.prompt;
        EXPECT_EQ(host->pixel(d.knob_x(d.lower), d.y + 25), status_text_color) << d.prompt;
        drag_knob(d, 639);
        EXPECT_EQ(text_at(d.value_x(), d.y + 10, 3, status_text_color), c.high) << d.prompt;
        EXPECT_EQ(host->pixel(d.knob_x(d.upper) + 8, d.y + 25), status_text_color) << d.prompt;
        EXPECT_EQ(host->pixel(d.knob_x(d.upper) + 9, d.y + 25), menu_border_color) << d.prompt;
        quit_dialog(d);
        if (!c.more) open_more_fx();
    }
    // The last drag in each dialog went right and "QUIT" kept it, so the upper limits remain.
    // Amplitude and flange read 90 and 99, not the shifted 180 and 198.
    EXPECT_EQ(value_of("amplitude"), 90);
    EXPECT_EQ(value_of("clipping"), 127);
    EXPECT_EQ(value_of("echo"), 200);
    EXPECT_EQ(value_of("fadeout"), 100);
    EXPECT_EQ(value_of("flange"), 99);
    EXPECT_EQ(value_of("distortion"), 200);
}

TEST_F(FxTest, QuitKeepsTheMovedValueForTheNextOpening)
{
    launch_with(ramp_file(1000));
    const std::vector<uint8_t> before = sample();
    open_fx();

    click(MENU_X, FX_ECHO);
    drag_knob(ECHO_DIALOG, ECHO_DIALOG.knob_x(20));
    quit_dialog(ECHO_DIALOG);
    EXPECT_EQ(sample(), before);
    EXPECT_EQ(reverted, 0);
    EXPECT_EQ(value_of("echo"), 20);

    click(MENU_X, FX_ECHO);
    EXPECT_EQ(text_at(ECHO_DIALOG.value_x(), ECHO_DIALOG.y + 10, 3, status_text_color), " 20");
    EXPECT_EQ(host->pixel(ECHO_DIALOG.knob_x(20) + 4, ECHO_DIALOG.y + 25), status_text_color);
    do_it(ECHO_DIALOG);
    // Echo lengthens the sample by 120 for each unit of its value, so the kept 20 adds 2400 where
    // the initial 10 would add 1200.
    EXPECT_EQ(length, 1000 + 2400);
}

// All clicks tried in the button row close the dialog, but the effect runs just for those on the
// "DO IT!" label; a click between the labels acts as "QUIT" does.
TEST_F(FxTest, EitherButtonInTheButtonRowClosesTheDialog)
{
    struct Case {
        int dx;
        int buttons;
        bool done;
    };
    const Case cases[] = {
        {30, 2, true},     // right button over "DO IT!"
        {53, 1, true},     // the label's last column
        {54, 2, false},    // just past it
        {100, 2, false},   // between the labels
        {-1, 2, false},    // over "QUIT" (dx -1: width - 40)
    };
    launch_with(ramp_file(1000));
    const std::vector<uint8_t> before = sample();
    open_fx();
    for (const Case& c : cases) {
        click(MENU_X, FX_CLIPPING);
        const int x = CLIP_DIALOG.x + (c.dx < 0 ? CLIP_DIALOG.width() - 40 : c.dx);
        click(x, CLIP_DIALOG.y + 43, c.buttons);
        EXPECT_FALSE(driver_cursor_shown());
        EXPECT_EQ(reverted, c.done ? 1 : 0) << "x + " << c.dx;
        // The ramp steps by 37, which is odd, so 256 samples in a row take all byte values and
        // clipping is sure to change some of them.
        EXPECT_EQ(sample() != before, c.done) << "x + " << c.dx;
        // After a run this restores the sample and clears the snapshot for the next case; after a
        // plain close there is none and the click does nothing.
        click(MENU_X, FX_UNDO);
        ASSERT_EQ(sample(), before);
    }
}
