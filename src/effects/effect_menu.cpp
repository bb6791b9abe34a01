/*
 * Shows a menu's panel, polls until choose sets quit, then brings the parent's panel back. The
 * wait for release at either end keeps one click from also choosing in the next menu.
 */
#include "effects/effect_menu.h"

#include "core/menu_poll.h"
#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"

void effect_menu(const MenuFrame& menu, void (*choose)(int y, int& quit))
{
    int quit = 0;
    wait_for_release();
    hide_pointer();
    messages(menu.panel, 1);
    mouse_spot(old_x, old_y);

    while (!quit) {
        mouse::Status m;
        if (!menu_step(m, 1)) continue;
        if ((m.buttons & 1) && m.x >= menu.left && m.x <= menu.right) choose(m.y, quit);
        mouse_spot(old_x, old_y);
    }

    wait_for_release();
    mouse_toggle = 0;
    messages(menu.panel, 0);
    messages(menu.parent, 1);
}
