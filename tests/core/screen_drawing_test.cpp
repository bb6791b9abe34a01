// The main screen's drawing operations, called directly on a switched-on
// machine and checked at the pixels that show them.
#include <cstring>

#include "core/menus.h"
#include "core/screen.h"
#include "../support/main_screen_checks.h"
#include "screen_support.h"

namespace {
// The screen right after start-up, drawn by the screen's own operations.
void draw_start_up_screen()
{
    // The background comes first, since the status, the position bar and the wave are drawn on top
    // of it.
    display();
    length = 640;
    update_status(1);
    position_routine(1, 0);
    draw_wave(1);
}
}   // namespace

TEST_F(ScreenTest, StartUpScreenGeometry)
{
    draw_start_up_screen();
    expect_start_up_screen(host.screen(), 490);
}

TEST_F(ScreenTest, DisplayPrimesThePointerTailAndTheSaveUnder)
{
    const signed char tail[17] = {4, 6, 7, 7, 4, 1, 0, 0, 2, 5, 7, 7, 5, 2, 0, 0, 1};
    // Values other than 0 go in first, so that the zeros checked below can only come from
    // display().
    save_x = save_y = 7;
    display();
    EXPECT_EQ(std::memcmp(cursor_data, tail, sizeof tail), 0);
    EXPECT_EQ(save_x, 0);
    EXPECT_EQ(save_y, 0);
    // The save-under holds the scope's top-left corner: putting it back changes nothing.
    const auto before = host.screen();
    gfx::put_image(0, 0, save_pic, gfx::COPY_PUT);
    EXPECT_EQ(host.screen(), before);
}

TEST_F(ScreenTest, WindowViewShowsOnePositionPerColumnFromWavePos)
{
    display();
    length = 3000;
    wave_pos = 1000;
    for (int s = 0; s < 3000; ++s) smp_wave[s] = static_cast<uint8_t>(s * 7);
    draw_wave(1);
    const auto s = host.screen();
    // A sample v lies on row 256 - v, so 0 is row 256 and 255 is row 1. Column 0 shows position
    // 1000, which holds 7000 modulo 256 = 88, on row 168.
    for (int c = 0; c < 640; ++c) ASSERT_EQ(s[(256 - smp_wave[1000 + c]) * 640 + c], 2) << "column " << c;
}

TEST_F(ScreenTest, WindowViewNearTheBlockEndShowsWhatTheBlockHolds)
{
    // Positions beyond the length show whatever the block holds there.
    display();
    length = 100;
    wave_pos = 64895;   // the last window that fits the block
    // Column 639 shows position 64895 + 639 = 65534, and the value 250 lies on row 256 - 250 = 6.
    smp_wave[65534] = 250;
    draw_wave(1);
    EXPECT_EQ(host.pixel(639, 6), 2);

    // A window start further on shows the block up to its end and no more.
    for (uint16_t start : {65000, 65535}) {
        display();
        wave_pos = start;
        draw_wave(1);
        const auto s = host.screen();
        // From 65000 there are 535 columns to show; from 65535 there are none, so the loop below
        // is skipped and the whole scope must be free of colour 2.
        const int shown = 65535 - start;
        for (int c = 0; c < shown; ++c) ASSERT_EQ(s[(256 - smp_wave[start + c]) * 640 + c], 2) << c;
        EXPECT_EQ(count_color(s, {shown, 0, 639, 257}, 2), 0);
        // The erase form has to stop at the same place in the block as the draw form, and must
        // leave none of the wave's colour.
        draw_wave(0);
        EXPECT_EQ(count_color(host.screen(), {0, 0, 639, 257}, 2), 0);
    }
}

TEST_F(ScreenTest, WholeViewOfAFullBlockRunsPastTheRightEdge)
{
    display();
    // 65535 / 640 is 102, but 640 columns use up only 65280 samples. The 255 left over would need
    // two and a half more columns.
    length = 65535;   // 102 samples per column, 643 columns
    zoomed = 1;
    // The rest of the block holds 128, so the extremes set here tell by their rows which column
    // each sample was counted in. Positions 101 and 102 stand on either side of the first column
    // border.
    smp_wave[101] = 255;                                       // last sample of column 0
    smp_wave[102] = 0;                                         // first sample of column 1
    smp_wave[639 * 102 + 50] = 255;                            // inside column 639
    for (int s = 640 * 102; s < 65535; ++s) smp_wave[s] = 0;   // columns 640 to 642: beyond the edge
    draw_wave(1);
    const auto s = host.screen();
    EXPECT_EQ(s[1 * 640 + 0], 2);
    EXPECT_NE(s[1 * 640 + 1], 2);
    EXPECT_EQ(s[256 * 640 + 1], 2);
    EXPECT_NE(s[256 * 640 + 0], 2);
    EXPECT_EQ(s[1 * 640 + 639], 2);
    // If the samples beyond the edge were squeezed into the last column, their zeros would show on
    // this row.
    EXPECT_NE(s[256 * 640 + 639], 2);
    EXPECT_EQ(s[0 * 640 + 639], 8);   // the frame stays
    // No grid in this view.
    EXPECT_EQ(s[30 * 640 + 63], 0);
    EXPECT_EQ(s[64 * 640 + 30], 0);
}

TEST_F(ScreenTest, WholeViewOfAShortSampleDrawsEverythingInColumnZero)
{
    display();
    // 500 / 640 is 0 in whole numbers, so there is no full sample per column and the entire sample
    // falls into the first one.
    length = 500;
    zoomed = 1;
    smp_wave[250] = 0;
    smp_wave[499] = 255;
    smp_wave[500] = 0;   // beyond the length: not drawn
    draw_wave(1);
    const auto s = host.screen();
    EXPECT_EQ(s[1 * 640 + 0], 2);
    EXPECT_EQ(s[256 * 640 + 0], 2);
    EXPECT_EQ(count_color(s, {1, 1, 638, 256}, 2), 0);
}

TEST_F(ScreenTest, PositionBarFollowsTheLength)
{
    struct Case {
        uint16_t length;
        int left, right;
    };
    // The scale changes just above 30000: one sample more shortens the bar from 404 columns to
    // 218. The three lengths test both sides of that step and the largest length.
    for (const Case& c : {Case{30000, 120, 523}, Case{30001, 213, 430}, Case{65535, 85, 558}}) {
        display();
        length = c.length;
        position_routine(1, 0);
        auto s = host.screen();
        expect_outline(s, {c.left, 265, c.right, 279}, 2);
        expect_filled(s, {c.left - 1, 265, c.left - 1, 279}, 8);
        expect_filled(s, {c.right + 1, 265, c.right + 1, 279}, 8);
        // The indicator marks the same 640 samples in both scales, so it shrinks from 9 columns to
        // 5 along with the bar.
        const int width = c.length > 30000 ? 5 : 9;
        expect_outline(s, {c.left + 1, 267, c.left + width, 277}, 11);
        expect_filled(s, {c.left + width + 1, 267, c.right - 1, 277}, 0);

        // The whole-view indicator fills the frame's inside but one pixel.
        zoomed = 1;
        // Mode 3 takes the indicator away and mode 2 draws it. The small one is still on the
        // screen although `zoomed` is already 1.
        position_routine(3, 0);
        position_routine(2, 0);
        s = host.screen();
        expect_outline(s, {c.left + 1, 267, c.right - 1, 277}, 11);
        // This strip takes in the right side of the small indicator, so a leftover of it inside
        // the large one would be found.
        expect_filled(s, {c.left + 2, 268, c.left + width, 276}, 0);
        zoomed = 0;

        position_routine(0, 0);
        expect_filled(host.screen(), {c.left, 265, c.right, 279}, 8);
    }
}

TEST_F(ScreenTest, PlayMarkerIsDrawnInExclusiveOrAndRemovedByTheSecondCall)
{
    draw_start_up_screen();
    length = 30000;
    position_routine(0, 0);
    position_routine(1, 0);
    const auto before = host.screen();
    gfx::set_color(15);
    // At this length one column stands for 75 samples, so 15000 / 75 = 200 columns from the bar's
    // first inner column.
    position_routine(4, 15000);   // column 121 + 200
    auto s = host.screen();
    for (int y = 267; y <= 277; ++y) EXPECT_EQ(s[y * 640 + 321], 15 ^ before[y * 640 + 321]) << y;
    // Eleven pixels are the rows 267 to 277 of one column, so the marker touches nothing else in
    // the bar.
    EXPECT_EQ(count_color(s, {120, 265, 523, 279}, 15), 11);
    position_routine(4, 15000);
    EXPECT_EQ(host.screen(), before);
    gfx::set_write_mode(gfx::COPY_PUT);
}

TEST_F(ScreenTest, CursorIsAnExclusiveOrColumnThatASecondCallRemoves)
{
    draw_start_up_screen();
    const auto before = host.screen();
    cursor(100);
    auto s = host.screen();
    // The cursor covers rows 0 to 255 and flips them with colour 4. Row 256, where a sample of 0
    // lies, stays as it was.
    for (int y = 0; y <= 255; ++y) ASSERT_EQ(s[y * 640 + 100], before[y * 640 + 100] ^ 4) << y;
    EXPECT_EQ(s[256 * 640 + 100], before[256 * 640 + 100]);
    cursor(100);
    EXPECT_EQ(host.screen(), before);
    gfx::set_write_mode(gfx::COPY_PUT);
}

// After the erase forms, a change of name, length and position and the
// draw forms, the screen is what a fresh screen with the new state shows.
TEST_F(ScreenTest, EraseFormsLeaveNoStalePixel)
{
    for (int view : {0, 1}) {
        // Steps of 37 samples at the levels 28, 128 and 228, so the old wave covers rows far from
        // the new one's.
        for (int s = 0; s < 40000; ++s) smp_wave[s] = static_cast<uint8_t>(128 + 100 * ((s / 37) % 3 - 1));
        zoomed = view;
        display();
        std::strcpy(smp_name, "LONGNAME.SMP");
        length = 40000;
        wave_pos = 33333;
        update_status(1);
        position_routine(1, 0);
        draw_wave(1);

        // The erase forms are given no old values, so they run while name, length and position are
        // still those that were drawn.
        draw_wave(0);
        update_status(0);
        position_routine(0, 0);
        // The new name and length are shorter than the old ones, so drawing over the old texts and
        // bar without erasing would leave their ends visible.
        std::strcpy(smp_name, "B.WAV");
        length = 900;
        wave_pos = 60;
        for (int s = 0; s < 900; ++s) smp_wave[s] = static_cast<uint8_t>(s);
        draw_wave(1);
        update_status(1);
        position_routine(1, 0);
        const auto changed = host.screen();

        // The reference picture is built from the background up with the same state. Any
        // difference is something the erase forms left behind or damaged.
        display();
        draw_wave(1);
        update_status(1);
        position_routine(1, 0);
        const auto fresh = host.screen();
        EXPECT_EQ(changed, fresh) << "view " << view << ": " << differences(changed, fresh);
    }
}

TEST_F(ScreenTest, PositionIndicatorEraseAndRedrawAfterAPan)
{
    display();
    length = 20000;
    wave_pos = 0;
    position_routine(1, 0);
    // The indicator is removed before `wave_pos` changes, as its old place can be found only from
    // the old value.
    position_routine(3, 0);
    wave_pos = 10000;   // indicator moves 133 columns right
    position_routine(2, 0);
    const auto moved = host.screen();
    display();
    // Mode 1 draws the frame together with the indicator at the current position, so it serves as
    // the reference for the moved one.
    position_routine(1, 0);
    EXPECT_EQ(moved, host.screen());
}

TEST_F(ScreenTest, StatusTextsShowNameSizeAndPosition)
{
    display();
    std::strcpy(smp_name, "DRUMS.SMP");
    length = 11900;
    wave_pos = 1234;
    update_status(1);
    const auto s = host.screen();
    expect_text_on(s, 260, 290, "DRUMS.SMP", 3, 8);
    // 11900 samples are shown as one second. The line below gives the window's end as 1234 + 640 =
    // 1874.
    expect_text_on(s, 260, 300, "11900  1.00 seconds", 3, 8);
    expect_text_on(s, 292, 310, " 1234 to  1874", 3, 8);

    // Modes other than 0 and 1 draw nothing.
    update_status(2);
    draw_wave(2);
    position_routine(5, 0);
    messages(1, 2);
    messages(7, 1);
    EXPECT_EQ(host.screen(), s);
}

TEST_F(ScreenTest, PanningStepsWithAndWithoutShift)
{
    display();
    length = 5000;
    wave_pos = 0;
    update_status(1);
    position_routine(1, 0);
    draw_wave(1);

    struct Step {
        bool shift;
        bool right;
        uint16_t expected;
        const char* text;
    };
    // The steps build on each other: 0, 320, 330, 320, 0, 0. The last one pans left by 10 from 0
    // and has to stop there, since an unsigned 16-bit position would otherwise wrap to 65526.
    const Step steps[] = {
        {false, true, 320, "  320 to   960"}, {true, true, 330, "  330 to   970"}, {true, false, 320, "  320 to   960"},
        {false, false, 0, "    0 to   640"},  {true, false, 0, "    0 to   640"},
    };
    for (const Step& st : steps) {
        host.set_shift(st.shift, false);
        if (st.right)
            shift_right();
        else
            shift_left();
        EXPECT_EQ(wave_pos, st.expected);
        expect_text_on(host.screen(), 292, 310, st.text, 3, 8);
    }
    host.set_shift(false, true);   // the right Shift key counts as well
    // A step of 10 would lead to 4365, five past the last full window, so the position is held at
    // 5000 - 640.
    wave_pos = 4355;
    shift_right();
    EXPECT_EQ(wave_pos, 4360);   // length - 640
    host.set_shift(false, false);
}

TEST_F(ScreenTest, WholeViewToggleKeepsTheWindow)
{
    display();
    length = 2000;
    wave_pos = 700;
    for (int s = 0; s < 2000; ++s) smp_wave[s] = static_cast<uint8_t>(s);
    update_status(1);
    position_routine(1, 0);
    draw_wave(1);
    const auto window = host.screen();

    whole_view();
    EXPECT_EQ(zoomed, 1);
    EXPECT_EQ(wave_pos, 700);
    auto s = host.screen();
    // 2000 samples at 75 per column are 26 columns, 13 on each side of the middle, and in this
    // view the indicator fills them all.
    expect_outline(s, {321 - 13, 267, 322 + 13, 277}, 11);
    EXPECT_EQ(s[30 * 640 + 63], 0);   // no grid

    whole_view();
    EXPECT_EQ(zoomed, 0);
    s = host.screen();
    // Going back must give the very same screen, which also shows that the kept position 700 is
    // the one drawn again.
    EXPECT_EQ(s, window) << differences(s, window);
}
