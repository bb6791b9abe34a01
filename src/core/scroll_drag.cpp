// Dragging the view along the position bar with the left button held.
#include <cstdio>

#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "core/status_text.h"
#include "core/view_geometry.h"
#include "machine/machine.h"

void check_for_scroll(int x, int y, int buttons)
{
    if (zoomed == 1) return;
    const BarGeometry g = bar_geometry(length);
    const int indicator = window_indicator_left(g, wave_pos);
    if (!(x >= g.left && x <= g.right && y >= 265 && y <= 279 && (buttons & 0x01))) return;

    // State 99 makes mouse_spot put the saved background back and return, so the pointer is off
    // the screen during the drag.
    mouse_toggle = 99;
    mouse_spot(x, y);
    set_mouse_prompt_window(g.left, 265, g.right, 279);
    mouse::set_position(indicator, y);

    int last_x = 0;
    for (;;) {
        const mouse::Status m = mouse::status();
        if (!(m.buttons & 0x01)) break;
        if (m.x == last_x) continue;
        last_x = m.x;
        // The wave, text and indicator are erased by redrawing them from the old wave_pos, so all
        // of this must come before drag_position changes it.
        draw_wave(0);
        char text[80];
        format_position_text(text, sizeof text, wave_pos);
        gfx::set_color(main_background_color);
        gfx::out_text_xy(292, 310, text);
        gfx::out_text_xy(293, 311, text);
        position_routine(3, 0);
        wave_pos = drag_position(g, length, m.x);
        position_routine(2, 0);
        format_position_text(text, sizeof text, wave_pos);
        shadow_text(292, 310, text, status_text_color);
        draw_wave(1);
    }

    set_mouse_main_window();
    // Zero tells the next mouse_spot that no pointer is drawn, so it does not restore a stale
    // background.
    mouse_toggle = 0;
}
