// Arithmetic of the view: position bar geometry, drag and pan positions,
// whole-view compression and the status texts.
#include <gtest/gtest.h>

#include <string>

#include "core/status_text.h"
#include "core/view_geometry.h"

// The expected values follow half = length / box, left = 320 - half and right = 320 + half + 3,
// all in whole numbers. At 30000, 30000 / 150 = 200 gives 120 and 523; one sample more selects box
// 278, and 30001 / 278 = 107 gives 213 and 430, so the bar shrinks abruptly at the switch.
TEST(BarGeometry, FollowsTheLengthAndSwitchesAbove30000)
{
    struct Case {
        uint16_t length;
        int box, ptr_size, half, left, right;
    };
    const Case cases[] = {
        {0, 150, 9, 0, 320, 323},       {640, 150, 9, 4, 316, 327},    {30000, 150, 9, 200, 120, 523},
        {30001, 278, 5, 107, 213, 430}, {65535, 278, 5, 235, 85, 558},
    };
    for (const Case& c : cases) {
        const BarGeometry g = bar_geometry(c.length);
        EXPECT_EQ(g.box, c.box) << c.length;
        EXPECT_EQ(g.ptr_size, c.ptr_size) << c.length;
        EXPECT_EQ(g.half, c.half) << c.length;
        EXPECT_EQ(g.left, c.left) << c.length;
        EXPECT_EQ(g.right, c.right) << c.length;
    }
}

// Both positions start one pixel inside the bar's left edge and advance by position / (box / 2).
// For length 640 that is 316 + 1 + 75 / 75 = 318. The last sample of the longest block lands on 86
// + 471 = 557, still one pixel short of the right edge at 558.
TEST(BarGeometry, IndicatorAndPlayMarkerMoveOnePixelPerHalfBox)
{
    const BarGeometry small = bar_geometry(640);
    EXPECT_EQ(window_indicator_left(small, 0), 317);
    EXPECT_EQ(window_indicator_left(small, 74), 317);
    EXPECT_EQ(window_indicator_left(small, 75), 318);
    EXPECT_EQ(play_marker_x(small, 639), 317 + 639 / 75);

    const BarGeometry big = bar_geometry(65535);
    EXPECT_EQ(window_indicator_left(big, 138), 86);
    EXPECT_EQ(window_indicator_left(big, 139), 87);
    EXPECT_EQ(play_marker_x(big, 65534), 86 + 65534 / 139);
}

TEST(DragPosition, MapsTheColumnAndPinsTheRightEnd)
{
    struct Case {
        uint16_t length;
        int mx;
        uint16_t expected;
    };
    // The divisor 403 is right - left, 523 - 120, and the quotient is truncated before
    // multiplying. Column 514 therefore gives only 394 * 74 = 29156, short of the last window
    // start, 29360; the pin is what makes that end reachable. The switch between 514 and 515 fits
    // the pointer size of 9, as 514 + 9 is exactly the right edge, 523. For length 500 the result
    // has to be held at 0, since 500 - 640 would wrap in 16 bits.
    const Case cases[] = {
        {30000, 120, 0},                             // left end
        {30000, 119, 0},                             // left of the bar
        {30000, 300, (300 - 120) * (30000 / 403)},   // samples per bar pixel 74
        {30000, 514, (514 - 120) * 74},              // last column before the pin
        {30000, 515, 30000 - 640},                   // indicator would pass the right end
        {30000, 523, 30000 - 640},
        {65535, 558, 65535 - 640},
        {640, 327, 0},   // exactly one window
        {500, 323, 0},   // shorter than a window
    };
    for (const Case& c : cases)
        EXPECT_EQ(drag_position(bar_geometry(c.length), c.length, c.mx), c.expected) << c.length << " at " << c.mx;
}

// The bound is the last window start of the largest block, 64895, and not length - 640 for each
// length. What it catches is a product or a subtraction that wraps in 16 bits.
TEST(DragPosition, NeverLeavesTheBlockForAnyColumnOfAnyLength)
{
    // The counter is wider than 16 bits so that it can pass 65535 and end the loop. The last
    // length tried is 675 * 97 = 65475.
    for (unsigned length = 0; length <= 65535; length += 97) {
        const BarGeometry g = bar_geometry(static_cast<uint16_t>(length));
        for (int mx = g.left; mx <= g.right; ++mx)
            ASSERT_LE(drag_position(g, static_cast<uint16_t>(length), mx), 65535 - 640) << length << " at " << mx;
    }
}

// Only the two low bits of the shift state choose the fine step.
TEST(Pan, StepsAndLimits)
{
    EXPECT_EQ(pan_step(0x00), 320u);
    EXPECT_EQ(pan_step(0x01), 10u);    // right Shift
    EXPECT_EQ(pan_step(0x02), 10u);    // left Shift
    EXPECT_EQ(pan_step(0xFC), 320u);   // Ctrl, Alt and the lock keys do not count

    struct Case {
        uint16_t wave_pos;
        uint16_t length;
        unsigned step;
        uint16_t left, right;
    };
    // A left pan stops at 0 and knows nothing of the length, so 9000 becomes 8680 even in a block
    // of 5000. A right pan takes the smaller of position + step and length - 640: 4100 + 320 =
    // 4420 is cut to 4360.
    const Case cases[] = {
        {0, 640, 320, 0, 0},
        {0, 500, 320, 0, 0},   // shorter than a window: stays at 0
        {5, 500, 10, 0, 0},
        {5, 5000, 10, 0, 15},
        {320, 5000, 320, 0, 640},
        {4100, 5000, 320, 3780, 4360},   // right stops at length - 640
        {4360, 5000, 10, 4350, 4360},
        {9000, 5000, 320, 8680, 4360},   // beyond the end after a shortening: back to the end
        {64895, 65535, 320, 64575, 64895},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pan_left_position(c.wave_pos, c.step), c.left) << c.wave_pos << "/" << c.length;
        EXPECT_EQ(pan_right_position(c.wave_pos, c.length, c.step), c.right) << c.wave_pos << "/" << c.length;
    }
}

// The step is length / 640, so 1279 still gives 1. Below 640 it is 0, which anyone who divides by
// the step or advances by it has to allow for.
TEST(WholeView, SamplesPerColumnAreTruncated)
{
    EXPECT_EQ(whole_view_step(65535), 102u);
    EXPECT_EQ(whole_view_step(1279), 1u);
    EXPECT_EQ(whole_view_step(640), 1u);
    EXPECT_EQ(whole_view_step(639), 0u);
    EXPECT_EQ(whole_view_step(500), 0u);
}

TEST(StatusText, SizeInSecondsAndRightAlignedPositions)
{
    char text[80];
    struct Size {
        uint16_t length;
        const char* expected;
    };
    // The seconds correspond to 11900 samples per second and are rounded, not cut: 65535 / 11900 =
    // 5.507 prints as 5.51.
    for (const Size& c : {Size{640, "640  0.05 seconds"}, Size{11900, "11900  1.00 seconds"},
                          Size{0, "0  0.00 seconds"}, Size{65535, "65535  5.51 seconds"}}) {
        format_size_text(text, sizeof text, c.length);
        // The conversion to std::string makes this compare the characters; two char pointers would
        // be compared by address.
        EXPECT_EQ(std::string(text), c.expected);
    }
    struct Position {
        uint16_t wave_pos;
        const char* expected;
    };
    // Each number is padded to five places so the text keeps its width. The end is start + 640
    // modulo 65536, so 65640 shows as 104.
    for (const Position& c : {Position{0, "    0 to   640"}, Position{1234, " 1234 to  1874"},
                              Position{65000, "65000 to   104"}}) {   // 16-bit sum
        format_position_text(text, sizeof text, c.wave_pos);
        EXPECT_EQ(std::string(text), c.expected);
    }
}
