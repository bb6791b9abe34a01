#include "effects/fx_menu.h"

#include "core/menus.h"
#include "core/screen.h"
#include "core/state.h"
#include "effects/fx_effects.h"
#include "effects/more_fx.h"
#include "effects/undo.h"
#include "machine/machine.h"
#include "playback/play.h"

// The FX menu: every poll with the left button down in an item's band runs
// that item, so the items that do not wait for the release repeat while
// the button is held.
void fx()
{
    int quit = 0;
    wait_for_release();
    messages(3, 1);
    mouse_toggle = 0;
    mouse_spot(old_x, old_y);

    while (!quit) {
        const mouse::Status m = mouse::status();
        check_for_scroll(m.x, m.y, m.buttons);
        const bool left = m.buttons & 1;
        if (m.x == old_x && m.y == old_y && !left)
            continue;
        mouse_spot(old_x, old_y);
        old_x = m.x;
        old_y = m.y;
        if (left && m.x >= 43 && m.x <= 158) {
            const int y = m.y;
            if (y >= 315 && y <= 320)
                play_sample();
            if (y >= 325 && y <= 330)
                chorus();
            if (y >= 335 && y <= 340)
                echo();
            if (y >= 345 && y <= 350)
                reverse();
            if (y >= 355 && y <= 360)
                smooth();
            if (y >= 365 && y <= 370)
                clipping();
            if (y >= 375 && y <= 380)
                amplitude();
            if (y >= 385 && y <= 390)
                compress();
            if (y >= 395 && y <= 400)
                expand();
            if (y >= 405 && y <= 410)
                undo();
            if (y >= 415 && y <= 420)
                more_fx();
            if (y >= 425 && y <= 430)
                quit = 1;
        }
        mouse_spot(old_x, old_y);
    }

    wait_for_release();
    mouse_toggle = 0;
    messages(3, 0);
    messages(2, 1);
}
