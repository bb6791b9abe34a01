/*
 * Reads the mouse for the menus' loops, with old_x and old_y shared between them as the pointer's
 * last place.
 */
#include "core/menu_poll.h"

#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"

bool mouse_changed(mouse::Status& m, int buttons)
{
    m = mouse::status();
    check_for_scroll(m.x, m.y, m.buttons);
    return m.x != old_x || m.y != old_y || (m.buttons & buttons);
}

bool menu_step(mouse::Status& m, int buttons)
{
    if (!mouse_changed(m, buttons)) return false;
    mouse_spot(old_x, old_y);
    old_x = m.x;
    old_y = m.y;
    return true;
}

mouse::Status follow_pointer()
{
    const mouse::Status m = mouse::status();
    if (m.x != old_x || m.y != old_y) {
        // The first call clears the old place, the second draws the new one; old_x and old_y must
        // then follow.
        mouse_spot(old_x, old_y);
        mouse_spot(m.x, m.y);
        old_x = m.x;
        old_y = m.y;
    }
    return m;
}
