// The shared pieces of every menu: panels, pointer, arrows.
#include <cstring>

#include "core/menus.h"
#include "core/screen.h"
#include "screen_support.h"

namespace {
struct PanelArea {
    int group;
    Area box;
    Area erased;
};
const PanelArea panel_areas[] = {
    {1, {10, 290, 165, 395}, {10, 290, 170, 430}}, {2, {20, 300, 175, 405}, {20, 300, 180, 410}},
    {3, {30, 310, 185, 440}, {30, 310, 190, 445}}, {4, {30, 285, 185, 330}, {30, 285, 190, 345}},
    {5, {15, 355, 310, 440}, {15, 355, 315, 445}}, {6, {40, 320, 195, 455}, {40, 320, 200, 460}},
};
}   // namespace

TEST_F(ScreenTest, MainMenuEraseAndRedrawRestoresItExactly)
{
    display();
    const auto drawn = host.screen();
    messages(1, 0);
    expect_filled(host.screen(), {10, 290, 170, 430}, 8);
    messages(1, 1);
    EXPECT_EQ(host.screen(), drawn) << differences(host.screen(), drawn);
}

TEST_F(ScreenTest, EachPanelDrawsItsBoxItemsAndShadowAndErasesToTheBackground)
{
    for (const PanelArea& p : panel_areas) {
        display();
        messages(1, 0);
        const auto empty = host.screen();
        messages(p.group, 1);
        const auto drawn = host.screen();
        expect_outline(drawn, p.box, 7);
        // The shadow, 5 pixels down and right of the box.
        expect_filled(drawn, {p.box.right + 1, p.box.top + 5, p.box.right + 5, p.box.bottom + 5}, 0);
        expect_filled(drawn, {p.box.left + 5, p.box.bottom + 1, p.box.right + 5, p.box.bottom + 5}, 0);
        const int x0 = p.box.left + 5, y0 = p.box.top + 5;
        for (int i = 0; panel_items(p.group)[i][0] != '@'; ++i) {
            expect_text_on(drawn, x0, y0 + 10 * i, panel_items(p.group)[i], 15, 9);
        }

        messages(p.group, 0);
        expect_filled(host.screen(), p.erased, 8);
        EXPECT_EQ(host.screen(), empty) << "panel " << p.group;
        messages(p.group, 1);
        EXPECT_EQ(host.screen(), drawn) << "panel " << p.group;
    }
}

TEST_F(ScreenTest, ConfigurationPanelShowsTheSettings)
{
    struct Case {
        signed char disk;
        const char* dir;
        int mode;
        const char* ext;
        int dac;
        int port;
        const char* drive;
        const char* mode_text;
        const char* device;
        const char* port_text;
    };
    const Case cases[] = {
        {2, "SAMPLES", 0, "SMP", 0, 0, "C", "PC samples", "DAC on LPT1", nullptr},
        {0, "", 1, "WAV", 5, 0x220, "A", "AMIGA samples", "SoundBlaster", "220"},
        {3, "X", 0, "RAW", 4, 0x240, "D", "PC samples", "DAC: LPT1 & LPT2", nullptr},
    };
    for (const Case& c : cases) {
        display();
        messages(1, 0);
        config_disk = c.disk;
        std::strcpy(config_dir, c.dir);
        sample_mode = c.mode;
        std::strcpy(sample_ext, c.ext);
        dac_mode = c.dac;
        sb_port = c.port;
        messages(5, 1);
        const auto s = host.screen();
        expect_text_on(s, 170, 370, c.drive, 15, 9, 0);
        expect_text_on(s, 180, 370, ":\\", 15, 9, 0);
        if (c.dir[0]) expect_text_on(s, 200, 370, c.dir, 15, 9, 0);
        expect_text_on(s, 170, 380, c.mode_text, 15, 9, 0);
        expect_text_on(s, 170, 390, c.ext, 15, 9, 0);
        expect_text_on(s, 170, 400, c.device, 15, 9, 0);
        if (c.port_text)
            expect_text_on(s, 270, 400, c.port_text, 15, 9, 0);
        else if (c.dac == 0)
            expect_filled(s, {270, 400, 309, 407}, 9);   // no port shown
    }
}

TEST_F(ScreenTest, LongDirectoryIsCutAtTheConfigurationPanelsEdge)
{
    // 13 characters fit between x 200 and the border at x 310; a longer
    // path shows "..." and its end. Nothing else of the screen changes.
    const std::string long_dir = "SAMPLES\\" + std::string(288, 'D') + "\\DRUMS";
    ASSERT_EQ(long_dir.size(), 302u);
    struct Case {
        std::string dir, shown;
    };
    const Case cases[] = {
        {long_dir, "...DDDD\\DRUMS"},
        {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},
        {"ABCDEFGHIJKLMN", "...EFGHIJKLMN"},
    };
    const Area path_area{200, 370, 309, 377};
    for (const Case& c : cases) {
        display();
        messages(1, 0);
        const auto empty = host.screen();
        std::strcpy(config_dir, "X");
        messages(5, 1);
        const auto short_path = host.screen();
        messages(5, 0);
        std::strcpy(config_dir, c.dir.c_str());
        messages(5, 1);
        const auto s = host.screen();
        expect_text_on(s, 200, 370, c.shown.c_str(), 15, 9, 0);
        int changed_outside = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (!(x >= path_area.left && x <= path_area.right && y >= path_area.top && y <= path_area.bottom))
                    changed_outside += s[y * 640 + x] != short_path[y * 640 + x];
        EXPECT_EQ(changed_outside, 0) << c.dir.size() << " characters";
        expect_outline(s, {15, 355, 310, 440}, 7);
        EXPECT_EQ(std::string(config_dir), c.dir);   // only the drawn copy is cut
        messages(5, 0);
        EXPECT_EQ(host.screen(), empty) << differences(host.screen(), empty);
    }
}

TEST_F(ScreenTest, PointerDrawsOverItsSaveUnderAndLiftsOffCleanly)
{
    display();
    const auto bare = host.screen();
    // Save-under of the first draw at start-up: the corner at (0, 0).
    mouse_spot(300, 420);
    auto s = host.screen();
    EXPECT_EQ(mouse_toggle, 1);
    EXPECT_EQ(save_x, 290);
    EXPECT_EQ(save_y, 416);
    // Arrowhead: black outline with the tip at (x - 10, y) and (x - 10, y + 1), white inside.
    EXPECT_EQ(s[420 * 640 + 290], 0);
    EXPECT_EQ(s[421 * 640 + 290], 0);
    EXPECT_EQ(s[422 * 640 + 292], 15);
    EXPECT_EQ(s[420 * 640 + 292], 15);
    // The tail, from (x - 5, y) in the pointer colour.
    EXPECT_EQ(s[420 * 640 + 295], 15);
    EXPECT_GT(count_color(s, {295, 416, 311, 424}, 15), 20);
    // Nothing outside the 22 x 9 area changed.
    auto outside = s;
    auto original = bare;
    for (int y = 416; y <= 424; ++y)
        for (int x = 290; x <= 311; ++x) outside[y * 640 + x] = original[y * 640 + x] = 0;
    EXPECT_EQ(outside, original);

    // Drawing again in place leaves the screen as one draw does.
    mouse_spot(300, 420);
    EXPECT_EQ(host.screen(), s);

    // Moving puts the old area back.
    mouse_spot(400, 450);
    EXPECT_EQ(cut(host.screen(), {290, 416, 311, 424}), cut(bare, {290, 416, 311, 424}));

    // A hide request puts the area back, draws nothing and leaves the save-under valid.
    mouse_toggle = 99;
    mouse_spot(123, 456);
    EXPECT_EQ(host.screen(), bare);
    EXPECT_EQ(mouse_toggle, 1);
    EXPECT_EQ(save_x, 390);
}

TEST_F(ScreenTest, PointerWithoutValidSaveUnderLeavesTheOldPlaceAlone)
{
    display();
    mouse_spot(300, 420);
    // The screen under the pointer is redrawn by its owner...
    gfx::set_fill_style(gfx::SOLID_FILL, 5);
    gfx::bar(280, 410, 320, 430);
    const auto redrawn = host.screen();
    mouse_toggle = 0;
    mouse_spot(400, 450);
    // ...and stays as it was redrawn: the stale save-under is not put back.
    EXPECT_EQ(cut(host.screen(), {280, 410, 320, 430}), cut(redrawn, {280, 410, 320, 430}));
    EXPECT_EQ(host.pixel(392, 452), 15);
    EXPECT_EQ(mouse_toggle, 1);
}

TEST_F(ScreenTest, ArrowheadStaysUnfilledOverBlack)
{
    display();
    mouse_spot(550, 400);   // inside the black preview box
    const auto s = host.screen();
    EXPECT_EQ(count_color(s, {540, 396, 544, 404}, 15), 0);
    EXPECT_GT(count_color(s, {545, 396, 561, 404}, 15), 20);
}

TEST_F(ScreenTest, ScrollArrowsAreFilledTrianglesTenRowsHigh)
{
    display();
    messages(1, 0);
    draw_up_arrow(300, 400);
    draw_down_arrow(350, 420);
    const auto s = host.screen();
    // Up: apex (300, 400), base 297..303 on row 409.
    EXPECT_EQ(s[400 * 640 + 300], 15);
    EXPECT_EQ(s[400 * 640 + 299], 8);
    expect_filled(s, {297, 409, 303, 409}, 15);
    EXPECT_EQ(s[409 * 640 + 296], 8);
    EXPECT_EQ(s[409 * 640 + 304], 8);
    EXPECT_EQ(s[410 * 640 + 300], 8);
    expect_filled(s, {299, 405, 301, 405}, 15);
    // Down: apex (350, 420), base 347..353 on row 411.
    EXPECT_EQ(s[420 * 640 + 350], 15);
    expect_filled(s, {347, 411, 353, 411}, 15);
    EXPECT_EQ(s[410 * 640 + 350], 8);
    EXPECT_EQ(count_color(s, {296, 399, 304, 410}, 15), count_color(s, {346, 410, 354, 421}, 15));
}
