// The whole main screen: lower panel, "Buffer usage" panel with its meters,
// the edit-buffer preview box, the title line, the scope, the status labels
// and the main menu.
#include <cmath>

#include "core/menu_tables.h"
#include "core/menus.h"
#include "core/scope_frame.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "machine/machine.h"

// The order of the steps matters: frames are drawn before the flood fills they bound, and text
// after the fills that would paint over it.
void display()
{
    gfx::set_text_style(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::set_user_char_size(1, 1, 1, 1);
    gfx::set_line_style(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::clear_device();

    // The pointer's wavy tail.
    for (int i = 0; i <= 16; ++i) cursor_data[i] = static_cast<signed char>(4 + 4 * std::sin(0.75 * i));
    save_x = save_y = 0;

    gfx::set_color(menu_border_color);
    gfx::rectangle(0, 259, 639, 479);
    // One pixel inside the frame on each side, so the border stays whole for the fills that stop
    // at it.
    gfx::set_fill_style(gfx::SOLID_FILL, main_background_color);
    gfx::bar(1, 260, 638, 478);

    gfx::set_color(menu_border_color);
    gfx::rectangle(420, 286, 630, 345);
    gfx::rectangle(490, 295, 620, 305);
    gfx::rectangle(490, 315, 620, 325);
    gfx::rectangle(500, 350, 602, 452);
    gfx::set_fill_style(gfx::SOLID_FILL, 0);
    gfx::bar(501, 351, 601, 451);

    gfx::set_color(0);
    // Two dark copies, one and two pixels right and down of the title, make its shadow; the bright
    // copy comes last to lie on top.
    gfx::out_text_xy(211, 470, title);
    gfx::out_text_xy(212, 471, title);
    gfx::set_color(highlight_text);
    gfx::out_text_xy(210, 469, title);

    gfx::set_fill_style(gfx::SOLID_FILL, menu_background);
    gfx::flood_fill(421, 287, menu_border_color);
    shadow_text(430, 300, "Sample", highlight_text);
    shadow_text(450, 317, "Edit", highlight_text);
    shadow_text(465, 330, "Buffer usage", highlight_text);
    gfx::set_fill_style(gfx::SOLID_FILL, 0);
    gfx::bar(491, 296, 619, 304);
    gfx::bar(491, 316, 619, 324);

    gfx::set_fill_style(gfx::SOLID_FILL, scope_background);
    // Starting at the top left corner, the fill is stopped by the panel's upper edge on row 259,
    // which spans columns 0 to 639. The scope frame has to follow it.
    gfx::flood_fill(0, 0, menu_border_color);
    draw_scope_frame(true);

    for (int i = 0; status_notes[i][0] != '@'; ++i) shadow_text(220, 290 + 10 * i, status_notes[i], menu_text_color);

    messages(1, 1);

    // Copies 22 by 9 pixels from the corner set above, once the screen there is finished.
    gfx::get_image(save_x, save_y, save_x + 21, save_y + 8, save_pic);
}
