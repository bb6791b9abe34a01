// The configuration panel: six entries, left with "Quit", which writes the
// settings file.
#include "config/config_menu.h"

#include "config/colors_config.h"
#include "config/config_entries.h"
#include "config/config_file.h"
#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"

void configure()
{
    hide_pointer();
    messages(1, 0);
    messages(5, 1);
    wait_for_release();
    mouse_spot(old_x, old_y);

    bool done = false;
    while (!done) {
        mouse::Status m = mouse::status();
        bool left = m.buttons & 1;
        // A held button gets past this test even when the mouse is still, so a press without
        // movement is acted on.
        if (m.x == old_x && m.y == old_y && !left) continue;
        mouse_spot(old_x, old_y);
        if (left && m.x >= 25 && m.x <= 140) {
            if (m.y >= 370 && m.y <= 375) {
                path_config();
            } else if (m.y >= 380 && m.y <= 385) {
                sample_config();
            } else if (m.y >= 390 && m.y <= 395) {
                ext_config();
            } else if (m.y >= 400 && m.y <= 405) {
                dac_config();
                // The device menu ends by filling columns 30 to 210 and rows 310 to 440, which
                // covers this panel's rows 370 to 425, so the panel is drawn again.
                messages(5, 1);
            } else if (m.y >= 410 && m.y <= 415) {
                colors_config();
                messages(5, 1);
            } else if (m.y >= 420 && m.y <= 425) {
                done = true;
            }
        }
        if (done) break;
        old_x = m.x;
        old_y = m.y;
        mouse_spot(old_x, old_y);
    }

    mouse_toggle = 0;
    messages(5, 0);
    messages(1, 1);
    wait_for_release();
    // Comes after the loop, so one write covers the changes of all entries; it also makes the
    // sample directory current.
    write_config();
}
