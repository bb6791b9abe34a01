// The software mouse pointer: a small arrowhead with a wavy tail, drawn over
// a 22 x 9 save-under so that it can be lifted off the screen again.
#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"

void mouse_spot(int x, int y)
{
    if (mouse_toggle == 99) {
        gfx::put_image(save_x, save_y, save_pic, gfx::COPY_PUT);
        mouse_toggle = 1;
        return;
    }
    if (mouse_toggle == 1) gfx::put_image(save_x, save_y, save_pic, gfx::COPY_PUT);

    const int cx = x - 10;
    const int cy = y - 4;
    gfx::get_image(cx, cy, cx + 21, cy + 8, save_pic);
    save_x = cx;
    save_y = cy;

    // Tail: three strokes of the stored wave.
    gfx::set_color(mouse_color);
    gfx::move_to(cx + 5, cy + 4);
    for (int i = 0; i <= 15; ++i) gfx::line_to(cx + 5 + i, cy + cursor_data[i]);
    gfx::move_to(cx + 5, cy + 5);
    for (int i = 0; i <= 15; ++i) gfx::line_to(cx + 5 + i, cy + 1 + cursor_data[i]);
    gfx::move_to(cx + 6, cy + 5);
    for (int i = 0; i <= 14; ++i) gfx::line_to(cx + 6 + i, cy + 1 + cursor_data[i]);

    // Arrowhead: a black outline filled with the pointer colour. Where the
    // screen under it is black the fill finds no room and only the outline
    // (invisible there) remains.
    const int top = cy + 1;
    gfx::set_color(0);
    gfx::line(cx, top + 3, cx + 3, top);
    gfx::line(cx, top + 4, cx + 3, top + 7);
    gfx::line(cx + 4, top, cx + 4, top + 7);
    gfx::set_fill_style(gfx::SOLID_FILL, mouse_color);
    gfx::flood_fill(cx + 2, top + 5, 0);

    mouse_toggle = 1;
}

// A menu opens over where the pointer was last drawn, which its panel may
// cover only in part, or not at all when the click came with a move: the
// pointer is lifted first, or its rest would stay behind, saved again as
// what lies under the next one.
void hide_pointer()
{
    if (mouse_toggle == 1) {
        mouse_toggle = 99;
        mouse_spot(old_x, old_y);
    }
    mouse_toggle = 0;
}

void wait_for_release()
{
    while (mouse::status().buttons & 0x03) {
    }
}
