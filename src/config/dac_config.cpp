// "Sound device": the menu of the six devices, and the Sound Blaster's
// port list. Devices on LPT2 need LPT2, the Sound Blaster a card.
#include <cstdio>

#include "config/config_draw.h"
#include "config/config_entries.h"
#include "core/menu_poll.h"
#include "core/menu_tables.h"
#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"

namespace {

// Base ports offered for the card; 0 is "no Sound Blaster". 99 ends the list.
const int sb_ports[] = {0x210, 0x220, 0x240, 0x250, 0x260, 0x280, 0x288, 0x290,
                        0x2A0, 0x300, 0x310, 0x384, 0x388, 0x38C, 0,     99};

void show_port(int color)
{
    char text[16];
    std::snprintf(text, sizeof text, "%3X", sb_port);
    cfg_text(135, 365, text, color);
}

// The device chosen by a press at (x, y): 0 to 5, -1 for nothing, 6 to leave
// with no change.
int device_at(int x, int y)
{
    if (x < 45 || x > 208) return -1;
    if (in_band(y, 315, 5)) return 0;
    if (in_band(y, 325, 5)) return lpt2 != 0 ? 1 : -1;
    if (in_band(y, 335, 5)) return 2;
    if (in_band(y, 345, 5)) return lpt2 != 0 ? 3 : -1;
    if (in_band(y, 355, 5)) return lpt2 != 0 ? 4 : -1;
    if (in_band(y, 365, 5)) return sb_port != 0 ? 5 : -1;
    if (in_band(y, 375, 105)) return 6;   // "Quit" and all below it
    return -1;
}

}   // namespace

void dac_config()
{
    hide_pointer();
    cfg_bar(35, 315, 210, 440, 0);
    cfg_bar(30, 310, 205, 435, menu_background);
    for (int i = 0; i < 7; ++i) cfg_text(35, 315 + 10 * i, dac_modes[i], menu_text_color);
    gfx::set_color(menu_border_color & 15);
    gfx::rectangle(30, 310, 205, 435);

    mouse_toggle = 0;
    mouse_spot(old_x, old_y);
    wait_for_release();

    for (;;) {
        mouse::Status m = mouse::status();
        bool left = m.buttons & 1;
        if (m.x == old_x && m.y == old_y && !left) continue;
        mouse_spot(old_x, old_y);
        int device = left ? device_at(m.x, m.y) : -1;
        if (device == 5) sb_config();
        if (device >= 0 && device <= 5) dac_mode = device;
        if (device >= 0) break;
        old_x = m.x;
        old_y = m.y;
        mouse_spot(old_x, old_y);
    }

    hide_pointer();
    cfg_bar(30, 310, 210, 440, main_background_color);
    mouse_toggle = 0;
    wait_for_release();
}

void sb_config()
{
    hide_pointer();
    shadow_box(50, 300, 100, 460, 5, menu_background, menu_border_color);
    for (int i = 0; sb_ports[i] != 99; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%4X", sb_ports[i]);
        cfg_text(55, 305 + 10 * i, text, menu_text_color);
    }
    mouse_spot(old_x, old_y);

    for (;;) {
        const mouse::Status m = follow_pointer();
        if ((m.buttons & 1) && m.x > 74 && m.x < 97 && m.y >= 304) {
            int i = (m.y - 304) / 10;
            if (i > 14) i = 14;
            show_port(menu_background);
            sb_port = sb_ports[i];
            show_port(menu_text_color);
            break;
        }
    }

    hide_pointer();
    cfg_bar(50, 300, 105, 465, main_background_color);
    wait_for_release();
    mouse_toggle = 0;
}
