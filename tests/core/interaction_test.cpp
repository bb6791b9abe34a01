// The pieces that poll the mouse, driven through the scripted host: the
// YES/NO box, the wait for released buttons and the position-bar drag.
#include <atomic>

#include "core/menus.h"
#include "core/screen.h"
#include "../support/main_screen_checks.h"
#include "screen_support.h"

namespace {
std::atomic<int> answers;
std::atomic<int> last_answer;
std::atomic<int> presses;
std::atomic<int> releases;
std::atomic<int> seen_x, seen_y;

// A menu loop as every menu runs it: read the mouse, let the bar drag.
void scroll_loop()
{
    for (;;) {
        const mouse::Status m = mouse::status();
        seen_x = m.x;
        seen_y = m.y;
        check_for_scroll(m.x, m.y, m.buttons);
    }
}

void draw_sample_screen(uint16_t samples)
{
    display();
    length = samples;
    for (unsigned s = 0; s < BLOCK_SIZE; ++s) smp_wave[s] = static_cast<uint8_t>(s * 13 + s / 256);
    update_status(1);
    position_routine(1, 0);
    draw_wave(1);
}
}   // namespace

TEST_F(ScreenTest, SureAnswersOnlyOnItsButtons)
{
    display();
    answers = 0;
    last_answer = 0;
    host.move(250, 430);
    // Asks, then waits for a right click before asking again.
    run_on_program_thread(host, [] {
        for (;;) {
            last_answer = sure();
            ++answers;
            while (!(mouse::status().buttons & 2)) {
            }
            wait_for_release();
        }
    });
    ASSERT_TRUE(host.wait_idle());
    auto s = host.screen();
    expect_outline(s, {200, 355, 440, 405}, 7);
    expect_filled(s, {441, 360, 445, 410}, 0);
    expect_filled(s, {205, 406, 445, 410}, 0);
    expect_outline(s, {273, 386, 323, 400}, 7);
    expect_outline(s, {325, 386, 375, 400}, 7);
    expect_text_on(s, 215, 365, "Waveform data will be lost!", 15, 9);
    expect_text_on(s, 265, 375, "Are you sure? ", 15, 9);
    expect_text_on(s, 286, 390, "YES", 15, 9);   // "YES    NO": the button frames cross the blanks
    expect_text_on(s, 342, 390, "NO", 15, 9);

    struct Click {
        int x, y;
        int answer;
    };
    const Click clicks[] = {
        {324, 393, 0},   {318, 393, 0},   {330, 393, 0},   // between the buttons
        {278, 393, 0},   {300, 388, 0},   {300, 398, 0},   // on the edges of YES
        {370, 393, 0},   {350, 388, 0},                    // on the edges of NO
        {300, 393, 0},                                     // right button on YES
        {279, 389, 999}, {317, 397, 999}, {331, 389, 9999}, {369, 397, 9999},
    };
    int expected_answers = 0;
    for (const Click& c : clicks) {
        host.click(c.x, c.y, c.x == 300 && c.y == 393 ? 2 : 1);
        if (c.answer == 0) {
            EXPECT_EQ(answers, expected_answers) << c.x << "," << c.y;
            EXPECT_EQ(host.pixel(200, 355), 7) << "box still shown after " << c.x << "," << c.y;
            continue;
        }
        ++expected_answers;
        EXPECT_EQ(answers, expected_answers) << c.x << "," << c.y;
        EXPECT_EQ(last_answer, c.answer) << c.x << "," << c.y;
        EXPECT_EQ(mouse_toggle, 0);
        expect_filled(host.screen(), {200, 355, 445, 410}, 8);   // box, shadow and pointer gone
        host.click(250, 430, 2);                                 // ask again
        ASSERT_EQ(host.pixel(200, 355), 7);
    }
}

TEST_F(ScreenTest, WaitForReleaseWaitsForBothButtons)
{
    presses = releases = 0;
    run_on_program_thread(host, [] {
        for (;;) {
            while (!(mouse::status().buttons & 3)) {
            }
            ++presses;
            wait_for_release();
            ++releases;
        }
    });
    ASSERT_TRUE(host.wait_idle());
    host.press(3);
    ASSERT_TRUE(host.wait_idle());
    host.release(1);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    host.release(2);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(releases, 1);
    host.press(2);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(releases, 1);
    host.release(2);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
}

TEST_F(ScreenTest, DraggingThePositionBarScrollsTheWindow)
{
    draw_sample_screen(30000);   // bar 120 to 523, 74 samples per bar pixel
    const auto bare = host.screen();
    old_x = 200;
    old_y = 420;
    set_mouse_main_window();
    mouse_spot(old_x, old_y);
    host.move(200, 420);
    run_on_program_thread(host, scroll_loop);
    ASSERT_TRUE(host.wait_idle());

    host.move(125, 272);
    ASSERT_TRUE(host.wait_idle());
    host.press(1);
    ASSERT_TRUE(host.wait_idle());
    // The pointer is lifted off while dragging.
    EXPECT_EQ(cut(host.screen(), {190, 416, 211, 424}), cut(bare, {190, 416, 211, 424}));

    host.move(300, 272);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(wave_pos, (300 - 120) * 74);
    auto s = host.screen();
    for (int c = 0; c < 640; c += 7) ASSERT_EQ(s[(256 - smp_wave[wave_pos + c]) * 640 + c], 2) << c;
    expect_text_on(s, 292, 310, "13320 to 13960", 3, 8);

    host.move(639, 300);   // held inside the bar: x 523 at most, y 279
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(wave_pos, 30000 - 640);
    s = host.screen();
    for (int c = 0; c < 640; ++c) ASSERT_EQ(s[(256 - smp_wave[29360 + c]) * 640 + c], 2) << c;
    expect_text_on(s, 292, 310, "29360 to 30000", 3, 8);
    expect_outline(s, {121 + 29360 / 75, 267, 129 + 29360 / 75, 277}, 11);

    host.release(1);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(mouse_toggle, 0);
    EXPECT_EQ(wave_pos, 29360);
    // The lower-panel range holds again.
    host.move(0, 0);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(seen_x, 15);
    EXPECT_EQ(seen_y, 265);

    // The same screen as drawn for that window from scratch.
    s = host.screen();
    display();
    update_status(1);
    position_routine(1, 0);
    draw_wave(1);
    EXPECT_EQ(s, host.screen()) << differences(s, host.screen());
}

TEST_F(ScreenTest, ThePositionBarDoesNothingInTheWholeSampleView)
{
    zoomed = 1;
    draw_sample_screen(30000);
    const auto before = host.screen();
    host.move(200, 420);
    run_on_program_thread(host, scroll_loop);
    ASSERT_TRUE(host.wait_idle());
    host.move(125, 272);
    ASSERT_TRUE(host.wait_idle());
    host.press(1);
    ASSERT_TRUE(host.wait_idle());
    host.move(500, 272);
    ASSERT_TRUE(host.wait_idle());
    host.release(1);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(wave_pos, 0);
    EXPECT_EQ(host.screen(), before);
}
