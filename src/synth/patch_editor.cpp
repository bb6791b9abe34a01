// The patch editor screen: its polling loop over the fixed hit zones, from
// entering the screen to "Quit".
#include "synth/patch_editor.h"

#include "core/menu_poll.h"
#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "machine/machine.h"
#include "playback/play.h"
#include "synth/envelope.h"
#include "synth/patch_screen.h"
#include "synth/engine/patch_sliders.h"
#include "synth/engine/patch_state.h"

using namespace synth;

namespace {

// Both ends of each range count, and the order is x, x, y, y, unlike the left, top, right, bottom
// of slider(): in(m, 43, 90, 290, 295) covers 48 by 6 pixels.
bool in(const mouse::Status& m, int x1, int x2, int y1, int y2)
{
    return m.x >= x1 && m.x <= x2 && m.y >= y1 && m.y <= y2;
}

void enter_screen()
{
    enter_patch_state();
    duration_test = duration;
    initial_preview();
    messages(1, 0);
    messages(2, 0);
    messages(4, 1);
    math_display(first, second, third, amp, amp1, amp2, amp3);
    shadow_text(70, 347, math_names[math_mode], status_text_color);
    mouse_spot(old_x, old_y);
}

void leave_screen()
{
    mouse_toggle = 0;
    // The press that chose "Quit" may still be down; waiting here keeps it from counting as a
    // click on whatever polls the mouse next.
    wait_for_release();
    gfx::set_fill_style(gfx::SOLID_FILL, main_background_color);
    gfx::bar(95, 362, 444, 467);
    gfx::bar(200, 322, 415, 367);
    gfx::bar(25, 362, 465, 467);
    gfx::bar(25, 342, 205, 365);
    messages(4, 0);
    messages(1, 1);
    messages(2, 1);
    position_routine(1, 0);
}

// Blocks in slider() until both buttons are up, so the reading in hit_zones() is out of date once
// this returns. Nothing is stored here: the caller has to assign the result.
int slide(const PatchSlider& s, int value)
{
    return slider(s.left, s.top, s.right, s.bottom, value, s.field_x, s.field_y, s.lowest);
}

void draw_edit_label(int color)
{
    gfx::set_color(color);
    gfx::out_text_xy(355, 327, "Edit");
}

// One pass's hit zones, in their fixed order, all against the same reading.
void hit_zones(const mouse::Status& m, int& quit)
{
    const bool left = m.buttons & 1;
    const bool left_or_right = m.buttons & 3;

    if (left && in(m, 43, 90, 290, 295)) play_sample();
    if (left && in(m, 43, 90, 300, 305)) whole_view();
    // Does not leave at once: the rest of the pass still runs, and math() sees quit when it next
    // tests its loop.
    if (left && in(m, 43, 90, 320, 325)) quit = 1;
    if (left_or_right && in(m, 348, 356, 347, 354) && envl < USER_PATTERN) {
        // Waiting for the release before stepping makes one click one step, however many passes
        // the press would have lasted.
        wait_for_release();
        if (++envl == USER_PATTERN) draw_edit_label(highlight_text);
    }
    if (left_or_right && in(m, 365, 373, 347, 354) && envl > 1) {
        wait_for_release();
        // Only the step down from USER_PATTERN lands on USER_PATTERN - 1, so lower steps leave the
        // label alone.
        if (--envl == USER_PATTERN - 1) draw_edit_label(menu_text_color - 8);
    }
    if (left_or_right && in(m, 215, 332, 326, 332)) random_settings(m.buttons & 2);
    // The slider works on a position, not on amp itself: volume_of() converts on the way in and
    // amp_of() on the way back.
    if (left_or_right && in(m, 50, 100, 370, 380)) amp = amp_of(slide(volume_slider, volume_of(amp)));
    if (left_or_right && in(m, 49, 301, 395, 405)) first = slide(order1_slider, first);
    if (left_or_right && in(m, 49, 301, 420, 430)) second = slide(order2_slider, second);
    if (left_or_right && in(m, 49, 301, 445, 455)) third = slide(order3_slider, third);
    if (left_or_right && in(m, 329, 371, 395, 405)) amp1 = slide(amp1_slider, amp1);
    if (left_or_right && in(m, 329, 371, 420, 430)) amp2 = slide(amp2_slider, amp2);
    if (left_or_right && in(m, 329, 371, 445, 455)) amp3 = slide(amp3_slider, amp3);
    if (left_or_right && in(m, 249, 451, 378, 388)) duration = slide(duration_slider, duration);
    if (m.buttons != 0 && in(m, 43, 90, 310, 315)) create_sample();
    if (left_or_right && in(m, 40, 80, 346, 353)) previous_patch();
    // Placed after both arrow zones, so that a step of envl made in this pass is previewed in the
    // same pass.
    if (envl != old_envl) preview_refresh();
    if (left && in(m, 363, 396, 325, 334)) {
        if (envl == USER_PATTERN) envelope_drawing_mode();
        set_mouse_main_window();
    }
}

}   // namespace

void math()
{
    int quit = 0;
    enter_screen();
    while (!quit) {
        mouse::Status m;
        if (!menu_step(m, 3)) continue;
        mouse_spot(old_x, old_y);
        hit_zones(m, quit);
    }
    leave_screen();
}
