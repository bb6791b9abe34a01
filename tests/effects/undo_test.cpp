// One level of undo, as the "UNDO" items of both effect menus give it.
#include "core/state/state.h"
#include "fx_fixture.h"

TEST_F(FxTest, NothingToUndoAtStartLeavesTheScreenAlone)
{
    launch();
    open_fx();
    // A sample byte changed behind the screen's back shows only if the
    // scope is drawn again.
    smp_wave[10] = 200;
    // Taken after the byte is changed and before the click, so a redraw by "UNDO" would make the
    // two screens differ.
    const std::vector<uint8_t> screen = host->screen();
    click(MENU_X, FX_UNDO);
    EXPECT_EQ(host->screen(), screen);
    EXPECT_EQ(length, 640);
    EXPECT_EQ(reverted, 0);
    open_more_fx();
    click(MENU_X, MORE_UNDO);
    // A byte v is drawn at row 256 - v. The 200 would show at row 56, but the line is still at
    // 128, where the old silence was drawn.
    EXPECT_EQ(host->pixel(10, 256 - 200), scope_background);
    EXPECT_EQ(host->pixel(10, 128), wave_color);
}

// Compress halves the sample without a snapshot of its own, so "UNDO" goes back past it to the one
// taken before the clipping, and the length stored with it, 2000, comes back too.
TEST_F(FxTest, ClippingThenCompressThenUndoBringsBackTheFullLength)
{
    launch_with(ramp_file(2000));
    const std::vector<uint8_t> before = sample();
    open_fx();
    click(MENU_X, FX_CLIPPING);
    do_it(CLIP_DIALOG);
    click(MENU_X, FX_COMPRESS);
    ASSERT_EQ(length, 1000);
    click(MENU_X, FX_UNDO);
    EXPECT_EQ(length, 2000);
    EXPECT_EQ(sample(), before);
    EXPECT_EQ(reverted, 0);
}

TEST_F(FxTest, EchoThenUndoTwiceRestoresOnce)
{
    launch_with(ramp_file(1000));
    const std::vector<uint8_t> before = sample();
    open_fx();
    click(MENU_X, FX_ECHO);
    do_it(ECHO_DIALOG);
    // The initial echo value of 10 adds 1200 samples.
    ASSERT_EQ(length, 2200);
    click(MENU_X, FX_UNDO);
    EXPECT_EQ(length, 1000);
    EXPECT_EQ(sample(), before);

    // Reverse takes no snapshot: a second "UNDO" must not bring the
    // snapshot back over it.
    click(MENU_X, FX_REVERSE);
    const std::vector<uint8_t> reversed = sample();
    ASSERT_NE(reversed, before);
    click(MENU_X, FX_UNDO);
    EXPECT_EQ(sample(), reversed);
}

TEST_F(FxTest, UndoMovesTheViewToTheStart)
{
    launch_with(ramp_file(3000));
    click(MENU_X, MAIN_PAN_RIGHT);
    // One pan step is half of the 640 samples in view.
    ASSERT_EQ(wave_pos, 320);
    open_fx();
    click(MENU_X, FX_CLIPPING);
    do_it(CLIP_DIALOG);
    // The effect keeps the view at 320; the move to 0 below comes from "UNDO" alone.
    EXPECT_EQ(wave_pos, 320);
    click(MENU_X, FX_UNDO);
    EXPECT_EQ(wave_pos, 0);
    EXPECT_EQ(length, 3000);
    EXPECT_EQ(text_at(292, 310, 14, status_text_color), "    0 to   640");
}

// Amplitude takes no snapshot, so a run of it is undone just as part of what followed an older
// one. Here the first run precedes the clipping's snapshot and stays; the second follows it and
// goes.
TEST_F(FxTest, AmplitudeIsNotUndoneByItself)
{
    launch_with(ramp_file(1000));
    const std::vector<uint8_t> before = sample();
    open_fx();

    click(MENU_X, FX_AMPLITUDE);
    do_it(AMPLITUDE_DIALOG);
    const std::vector<uint8_t> louder = sample();
    ASSERT_NE(louder, before);
    click(MENU_X, FX_UNDO);
    EXPECT_EQ(sample(), louder);   // no snapshot yet: nothing happens

    click(MENU_X, FX_CLIPPING);
    do_it(CLIP_DIALOG);
    click(MENU_X, FX_AMPLITUDE);
    do_it(AMPLITUDE_DIALOG);
    click(MENU_X, FX_UNDO);
    EXPECT_EQ(sample(), louder);   // back to before the clipping
}

// Runs the cases one after another on the same sample. Effects without a snapshot are not taken
// back, so the sample drifts from case to case.
TEST_F(FxTest, OnlyTheListedOperationsTakeASnapshot)
{
    struct Case {
        const char* name;
        bool more;
        int item;
        // Null for an item that opens no dialog.
        const Dialog* d;
        bool quit;
        bool snapshot;
    };
    const Case cases[] = {
        {"echo", false, FX_ECHO, &ECHO_DIALOG, false, true},
        {"clipping", false, FX_CLIPPING, &CLIP_DIALOG, false, true},
        {"chorus", false, FX_CHORUS, &CHORUS_DIALOG, false, true},
        {"amplitude", false, FX_AMPLITUDE, &AMPLITUDE_DIALOG, false, false},
        {"reverse", false, FX_REVERSE, nullptr, false, false},
        {"smooth", false, FX_SMOOTH, nullptr, false, false},
        {"compress", false, FX_COMPRESS, nullptr, false, false},
        {"expand", false, FX_EXPAND, nullptr, false, false},
        {"echo quit", false, FX_ECHO, &ECHO_DIALOG, true, false},
        {"noise", true, MORE_NOISE, nullptr, false, true},
        {"slewer", true, MORE_SLEWER, nullptr, false, true},
        {"flange", true, MORE_FLANGE, &FLANGE_DIALOG, false, true},
        {"limiter", true, MORE_LIMITER, &LIMIT_DIALOG, false, true},
        {"distortion", true, MORE_DISTORTION, &DISTORT_DIALOG, false, true},
        {"fade out", true, MORE_FADE, &FADE_DIALOG, false, true},
        {"limiter quit", true, MORE_LIMITER, &LIMIT_DIALOG, true, false},
        {"??????", true, MORE_UNKNOWN, nullptr, false, false},
    };
    launch_with(ramp_file(2000));
    open_fx();
    for (const Case& c : cases) {
        if (c.more) open_more_fx();
        // Read anew for each case because compress and expand change the length and are not
        // undone.
        const unsigned length_before = length;
        click(MENU_X, c.item);
        if (c.d != nullptr) {
            if (c.quit)
                quit_dialog(*c.d);
            else
                do_it(*c.d);
        }
        EXPECT_EQ(reverted, c.snapshot ? 1 : 0) << c.name;
        if (c.snapshot) {
            EXPECT_EQ(undo_length, length_before) << c.name;
            // Clears the snapshot flag. Without this, amplitude after chorus would find reverted
            // still 1 and fail.
            click(MENU_X, c.more ? MORE_UNDO : FX_UNDO);
        }
        if (c.more) click(MENU_X, MORE_QUIT);
    }
}

TEST_F(FxTest, FlangeOfZeroTakesNoSnapshot)
{
    launch_with(ramp_file(1000));
    const std::vector<uint8_t> before = sample();
    open_fx();
    open_more_fx();
    click(MENU_X, MORE_FLANGE);
    // On the shifted track 0 lies at 99, so the knob goes to x + 110. "DO IT!" then closes the
    // dialog with neither the sample nor the snapshot flag touched.
    drag_knob(FLANGE_DIALOG, FLANGE_DIALOG.knob_x(0));
    do_it(FLANGE_DIALOG);
    EXPECT_EQ(value_of("flange"), 0);
    EXPECT_EQ(reverted, 0);
    EXPECT_EQ(sample(), before);
    EXPECT_EQ(host->pixel(400, 370), main_background_color);   // the area is cleared
}
