// The status values: file name, size and window position. They are erased
// by drawing the same texts again in the background colour.
#include <cstdio>
#include <cstring>

#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "core/status_text.h"
#include "machine/machine.h"

void update_status(signed char mode)
{
    if (mode != 0 && mode != 1) return;
    // Only the drawn copy of a long host name is cut, short of the "Buffer
    // usage" panel at x 420; drawing and erasing cut it alike.
    constexpr std::size_t shown_name = 19;
    char name[shown_name + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(shown_name), smp_name);
    char size[80];
    format_size_text(size, sizeof size, length);
    char position[80];
    format_position_text(position, sizeof position, wave_pos);

    struct Item {
        int x, y;
        const char* text;
    };
    const Item items[] = {{260, 290, name}, {260, 300, size}, {292, 310, position}};
    for (const Item& item : items) {
        if (mode == 1) {
            shadow_text(item.x, item.y, item.text, status_text_color);
        } else {
            gfx::set_color(main_background_color);
            gfx::out_text_xy(item.x, item.y, item.text);
            gfx::out_text_xy(item.x + 1, item.y + 1, item.text);
        }
    }
}
