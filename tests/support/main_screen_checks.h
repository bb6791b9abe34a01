// The main screen as it stands right after start-up with the default
// colours and the 640-sample silent default wave.
#pragma once
#include "core/menu_tables.h"
#include "core/state/state.h"
#include "screen_pixels.h"

// `meter_end`: last column of the sample meter's fill (490: no fill).
inline void expect_start_up_screen(const std::vector<uint8_t>& s, int meter_end)
{
    auto text = [&](int x, int y, const char* t, int color, int background, int shadows) {
        expect_text_on(s, x, y, t, color, background, shadows);
    };
    // Scope: frame, grid and the flat wave on row 128.
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(s[0 * 640 + x], 8) << x;
        ASSERT_EQ(s[257 * 640 + x], 8) << x;
        ASSERT_EQ(s[258 * 640 + x], 0) << x;   // scope background below the frame
        ASSERT_EQ(s[128 * 640 + x], 2) << x;   // the wave, over the grid line
        ASSERT_NE(s[127 * 640 + x], 2) << x;
        ASSERT_NE(s[129 * 640 + x], 2) << x;
        ASSERT_EQ(s[64 * 640 + x], 8) << x;
        ASSERT_EQ(s[192 * 640 + x], 8) << x;
    }
    for (int y = 1; y <= 256; ++y) {
        if (y == 128) continue;
        for (int x : {0, 63, 127, 191, 255, 319, 383, 447, 511, 575, 639})
            ASSERT_EQ(s[y * 640 + x], 8) << x << "," << y;
        if (y != 64 && y != 192) {
            for (int x : {1, 62, 64, 320, 576, 638}) ASSERT_EQ(s[y * 640 + x], 0) << x << "," << y;
        }
    }

    // Lower panel.
    expect_outline(s, {0, 259, 639, 479}, 7);
    expect_filled(s, {1, 260, 638, 264}, 8);
    expect_filled(s, {1, 455, 200, 468}, 8);

    // Status labels and values; the name is still empty.
    text(220, 290, "File:", 15, 8, 1);
    text(220, 300, "Size:", 15, 8, 1);
    text(220, 310, "Position:", 15, 8, 1);
    expect_filled(s, {260, 290, 419, 299}, 8);
    text(260, 300, "640  0.05 seconds", 3, 8, 1);
    text(292, 310, "    0 to   640", 3, 8, 1);

    // Position bar: frame 316-327, window indicator 317-325, black inside.
    expect_outline(s, {316, 265, 327, 279}, 2);
    expect_outline(s, {317, 267, 325, 277}, 11);
    expect_filled(s, {317, 266, 326, 266}, 0);
    expect_filled(s, {317, 278, 326, 278}, 0);
    expect_filled(s, {326, 266, 326, 278}, 0);
    expect_filled(s, {318, 268, 324, 276}, 0);
    expect_filled(s, {315, 265, 315, 279}, 8);
    expect_filled(s, {328, 265, 328, 279}, 8);

    // "Buffer usage" panel with its two meters.
    expect_outline(s, {420, 286, 630, 345}, 7);
    expect_filled(s, {421, 287, 629, 294}, 9);
    expect_filled(s, {421, 339, 629, 344}, 9);
    text(430, 300, "Sample", 15, 9, 1);
    text(450, 317, "Edit", 15, 9, 1);
    text(465, 330, "Buffer usage", 15, 9, 1);
    expect_outline(s, {490, 295, 620, 305}, 7);
    expect_outline(s, {490, 315, 620, 325}, 7);
    if (meter_end > 490) expect_filled(s, {491, 296, meter_end, 304}, 7);
    expect_filled(s, {meter_end + 1, 296, 619, 304}, 0);
    expect_filled(s, {491, 316, 619, 324}, 0);

    // Edit-buffer preview box.
    expect_outline(s, {500, 350, 602, 452}, 7);
    expect_filled(s, {501, 351, 601, 451}, 0);

    // Title line, with two black copies behind it.
    text(210, 469, title, 15, 8, 2);

    // Main menu panel: box, items, and the shadow 5 pixels down and right.
    expect_outline(s, {10, 290, 165, 395}, 7);
    expect_filled(s, {11, 291, 164, 294}, 9);
    expect_filled(s, {11, 385, 164, 394}, 9);
    for (int i = 0; orders_1[i][0] != '@'; ++i) text(15, 295 + 10 * i, orders_1[i], 15, 9, 1);
    expect_filled(s, {166, 295, 170, 400}, 0);
    expect_filled(s, {15, 396, 170, 400}, 0);
    expect_filled(s, {166, 290, 170, 294}, 8);   // the corners the shadow leaves out
    expect_filled(s, {10, 396, 14, 400}, 8);
    expect_filled(s, {171, 290, 175, 400}, 8);
}
