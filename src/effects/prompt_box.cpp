/*
 * Runs a modal slider dialog and writes the number picked straight into the caller's variable.
 * prompt_box_II paints the box once, then polls the mouse: a press on the track starts an inner
 * loop that moves the knob until release, and a press on the bottom row ends the dialog. While it
 * is open, `value` holds the shifted number, which angle_box takes as a pixel offset; the shift is
 * undone on the way out.
 */
#include "effects/prompt_box.h"

#include <cstdio>
#include <cstring>

#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"

void hide_cursor() { mouse::hide_cursor(); }

void show_cursor() { mouse::show_cursor(); }

void angle_box(int x, int y, int value, int color)
{
    gfx::set_fill_style(gfx::SOLID_FILL, color);
    gfx::bar(x + value + 11, y + 21, x + value + 19, y + 29);
}

namespace {
// The number beside the prompt, unshifted, three characters wide.
void write_value(int x, int y, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%3d", value);
    gfx::set_color(status_text_color);
    gfx::out_text_xy(x, y, text);
}
}   // namespace

// With a negative lower limit the dialog works on value - lower (0 to
// upper - lower) and shifts it back before it returns.
int prompt_box_II(int x, int y, const char* prompt, int& value, int upper, int lower)
{
    // Limits of -50..50 give a shift of 50 and a track of 0..100, so a value of -20 sits at 30.
    const int shift = lower < 0 ? -lower : 0;
    const int lo = lower < 0 ? 0 : lower;
    const int hi = lower < 0 ? upper - lower : upper;
    const int w = hi - lo + 30;
    const int t = 8 * static_cast<int>(std::strlen(prompt)) + 8;
    int last = value + shift;

    // Puts back the pixels under the drawn pointer before the box covers them, so that they are
    // not restored over the dialog later.
    mouse_toggle = 99;
    mouse_spot(old_x, old_y);
    shadow_box(x, y, x + w, y + 50, 5, menu_background, menu_border_color);

    gfx::set_color(menu_border_color);
    gfx::rectangle(x + lo + 10, y + 20, x + hi + 20, y + 30);
    gfx::set_fill_style(gfx::SOLID_FILL, 0);
    gfx::flood_fill(x + lo + 11, y + 21, menu_border_color);

    shadow_text(x + 5, y + 10, prompt, highlight_text);
    shadow_text(x + 5, y + 40, "DO IT!", highlight_text);
    shadow_text(x + w - 50, y + 40, "QUIT", highlight_text);
    write_value(x + t, y + 10, value);

    value += shift;
    angle_box(x, y, value, status_text_color);

    show_cursor();
    mouse::Status m = mouse::status();
    set_mouse_prompt_window(x + lo + 11, y, x + hi + 19, y + 50);

    for (;;) {
        if (m.y >= y + 40 && m.y <= y + 47 && (m.buttons & 3)) {
            hide_cursor();
            mouse_toggle = 0;
            set_mouse_main_window();
            gfx::set_fill_style(gfx::SOLID_FILL, main_background_color);
            gfx::bar(x, y, x + w + 5, y + 55);
            value -= shift;
            wait_for_release();
            // The six letters of "DO IT!" span x + 5 to x + 53; a press elsewhere on that row
            // counts as QUIT, which keeps the dragged value too.
            return (m.x >= x + 5 && m.x <= x + 53) ? 1 : 0;
        }

        m = mouse::status();
        const bool on_track = m.x >= x + lo + 10 && m.x <= x + hi + 20 && m.y >= y + 20 && m.y <= y + 30;
        if (!on_track || !(m.buttons & 1)) continue;

        // Drag the knob: the pointer jumps to it first.
        mouse::set_position(x + value + 11, m.y);
        hide_cursor();
        while (m.buttons & 1) {
            m = mouse::status();
            if (m.x != old_x) {
                // The inverse of the knob's position: with x = 100, a pointer at 161 gives 50.
                int v = m.x - (x + 11);
                if (v < lo) v = lo;
                if (v > hi) v = hi;
                value = v;
                if (value != last) {
                    gfx::set_fill_style(gfx::SOLID_FILL, menu_background);
                    gfx::bar(x + t, y + 10, x + t + 24, y + 18);
                    // Colour 0 matches the track, so this erases the old knob; `last` must still
                    // hold its place here.
                    angle_box(x, y, last, 0);
                    last = value;
                    write_value(x + t, y + 10, value - shift);
                    angle_box(x, y, value, status_text_color);
                }
            }
            old_x = m.x;
            old_y = m.y;
            dos::delay(5);
        }
        show_cursor();
    }
}

bool ask_value(const Effect& effect)
{
    const EffectDialog& d = effect.dialog;
    return prompt_box_II(d.x, d.y, d.prompt, *effect.value, d.upper, d.lower) == 1;
}
