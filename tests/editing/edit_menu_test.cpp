// The edit menu as a user meets it: "New wave" with its confirmation and a
// held "Redraw".
#include <cstring>

#include "../support/screen_text.h"
#include "core/state/state.h"
#include "editor_session.h"

namespace {
class EditMenu : public EditorSession {};
}   // namespace

TEST_F(EditMenu, NewWaveWithYesGivesSilenceNamedNewSmp)
{
    load(pattern(3000));
    host->click(at::MENU_X, at::PAN_RIGHT);
    away();
    ASSERT_EQ(wave_pos, 320);
    enter_edit_menu();
    click(at::MENU_X, at::E_NEW);
    click(at::YES_X, at::ANSWER_Y);

    EXPECT_EQ(length, 640);
    EXPECT_EQ(wave_pos, 0);
    EXPECT_STREQ(smp_name, "new.smp");
    for (unsigned s = 0; s < 64000; ++s) ASSERT_EQ(smp_wave[s], 128) << s;

    // A flat line on row 128 across the scope, nothing of the old wave left.
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(host->pixel(x, 128), 2) << x;
        for (int y = 1; y <= 256; ++y)
            if (y != 128) {
                ASSERT_NE(host->pixel(x, y), 2) << x << "," << y;
            }
    }
    EXPECT_EQ(text_mismatches(*host, 260, 290, "new.smp", 3), 0);
    EXPECT_EQ(text_mismatches(*host, 260, 300, "640  0.05 seconds", 3), 0);
    EXPECT_EQ(text_mismatches(*host, 292, 310, "    0 to   640", 3), 0);
    // The sample meter two pixels wide, the rest of it black.
    EXPECT_EQ(meter_end(300), 492);
    EXPECT_EQ(host->pixel(491, 296), 7);
    EXPECT_EQ(host->pixel(493, 300), 0);
    EXPECT_EQ(host->pixel(619, 304), 0);
}

TEST_F(EditMenu, NewWaveWithNoChangesNothing)
{
    const std::vector<uint8_t> wave = pattern(3000);
    load(wave);
    enter_edit_menu();
    const std::vector<uint8_t> before = host->screen();
    const std::vector<uint8_t> block(smp_wave, smp_wave + BLOCK_SIZE);

    click(at::MENU_X, at::E_NEW);
    click(at::NO_X, at::ANSWER_Y);

    EXPECT_EQ(length, 3000);
    EXPECT_STREQ(smp_name, "a.smp");
    EXPECT_TRUE(std::equal(block.begin(), block.end(), smp_wave));
    EXPECT_EQ(host->screen(), before);
}

TEST_F(EditMenu, HeldRedrawRedrawsUntilTheButtonIsReleased)
{
    enter_edit_menu();
    host->move(at::MENU_X, at::E_REDRAW);
    ASSERT_TRUE(host->wait_idle());
    host->press(1);
    ASSERT_TRUE(host->wait_idle());

    // While the button is held every repeat of the held button redraws the
    // scope (from 0.4 s after the press on): a value changed meanwhile shows
    // up without any other input.
    const struct {
        int column;
        uint8_t value;
    } changes[] = {{100, 250}, {200, 10}, {300, 200}};
    for (const auto& c : changes) {
        smp_wave[c.column] = c.value;
        host->wait(0.6);
        ASSERT_TRUE(host->wait_idle());
        EXPECT_EQ(host->pixel(c.column, 256 - c.value), 2) << c.column;
    }

    host->release(1);
    ASSERT_TRUE(host->wait_idle());
    smp_wave[400] = 240;
    host->wait(0.6);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_NE(host->pixel(400, 16), 2);
}
