#include "core/menu_poll.h"

#include "core/menus.h"
#include "core/screen.h"
#include "core/state.h"

bool menu_step(mouse::Status& m, int buttons)
{
    m = mouse::status();
    check_for_scroll(m.x, m.y, m.buttons);
    if (m.x == old_x && m.y == old_y && !(m.buttons & buttons)) return false;
    mouse_spot(old_x, old_y);
    old_x = m.x;
    old_y = m.y;
    return true;
}

mouse::Status follow_pointer()
{
    const mouse::Status m = mouse::status();
    if (m.x != old_x || m.y != old_y) {
        mouse_spot(old_x, old_y);
        mouse_spot(m.x, m.y);
        old_x = m.x;
        old_y = m.y;
    }
    return m;
}
