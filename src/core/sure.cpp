// The YES/NO box asked before the sample is given up.
#include "core/menu_poll.h"
#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"

// Blocks until the left button is down inside a choice, then returns 999 for YES or 9999 for NO;
// clicks elsewhere are ignored.
int sure()
{
    hide_pointer();
    gfx::set_fill_style(gfx::SOLID_FILL, 0);
    gfx::bar(205, 360, 445, 410);
    gfx::set_fill_style(gfx::SOLID_FILL, menu_background);
    gfx::bar(200, 355, 440, 405);
    gfx::set_color(menu_border_color);
    gfx::rectangle(200, 355, 440, 405);
    gfx::rectangle(273, 386, 323, 400);
    gfx::rectangle(325, 386, 375, 400);
    shadow_text(215, 365, "Waveform data will be lost!", menu_text_color);
    shadow_text(265, 375, "Are you sure? ", menu_text_color);
    shadow_text(286, 390, "YES    NO", highlight_text);

    mouse::Status m = mouse::status();
    old_x = m.x;
    old_y = m.y;
    // hide_pointer() left mouse_toggle at 0, so this saves the box now under the pointer without
    // restoring anything first.
    mouse_spot(old_x, old_y);

    int answer = 0;
    while (answer == 0) {
        m = follow_pointer();
        if (m.buttons & 0x01) {
            if (m.x > 278 && m.x < 318 && m.y > 388 && m.y < 398)
                answer = 999;
            else if (m.x > 330 && m.x < 370 && m.y > 388 && m.y < 398)
                answer = 9999;
        }
    }

    // The bar below wipes the pointer along with the box, so nothing must be put back later.
    mouse_toggle = 0;
    gfx::set_fill_style(gfx::SOLID_FILL, main_background_color);
    gfx::bar(200, 355, 445, 410);
    return answer;
}
