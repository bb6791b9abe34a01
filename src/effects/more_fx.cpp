#include "effects/more_fx.h"

#include "core/menus.h"
#include "core/screen.h"
#include "core/state.h"
#include "effects/more_fx_effects.h"
#include "effects/undo.h"
#include "machine/machine.h"
#include "playback/play.h"

// The second effect menu, polled like the FX menu.
void more_fx()
{
    int quit = 0;
    wait_for_release();
    messages(6, 1);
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
        if (left && m.x >= 50 && m.x <= 160) {
            const int y = m.y;
            if (y >= 325 && y <= 330)
                play_sample();
            if (y >= 335 && y <= 340)
                noise();
            if (y >= 345 && y <= 350)
                flange();
            if (y >= 355 && y <= 360)
                limiter();
            if (y >= 365 && y <= 370)
                distort();
            if (y >= 375 && y <= 380)
                fade_out();
            if (y >= 385 && y <= 390)
                tester();
            // "??????..." (395 to 400) does nothing.
            if (y >= 405 && y <= 410)
                undo();
            if (y >= 415 && y <= 420)
                quit = 1;
        }
        mouse_spot(old_x, old_y);
    }

    wait_for_release();
    mouse_toggle = 0;
    messages(6, 0);
    messages(3, 1);
}
