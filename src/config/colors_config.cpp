// The colours menu: a click on an element's name steps its colour down by
// one; "use new colors" applies them to the screen, "load colors" reads the
// settings file again, "default" sets the built-in colour set.
#include "config/colors_config.h"

#include "config/config_draw.h"
#include "config/config_file.h"
#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "machine/machine.h"

namespace {

const char* color_notes[] = {"mouse color",
                             "waveform color",
                             "menu background",
                             "menu text",
                             "menu border",
                             "highlight text",
                             "cursor color",
                             "scope background",
                             "scope grid",
                             "status text",
                             "prompt",
                             "main background",
                             "modes",
                             "use new colors",
                             "",
                             "load colors   default"};
constexpr int ROWS = 13;
constexpr int MENU_BACKGROUND_ROW = 2, MENU_TEXT_ROW = 3, MAIN_BACKGROUND_ROW = 11;

// The colour each row edits, in the order of the labels.
signed char* const row_colors[ROWS] = {
    &mouse_color,  &wave_color,       &menu_background,  &menu_text_color,   &menu_border_color, &highlight_text,
    &cursor_color, &scope_background, &scope_grid_color, &status_text_color, &status_color,      &main_background_color,
    &mode_color,
};

void paint_swatch(int row)
{
    int top = 305 + 10 * row;
    cfg_bar(170, top, 190, top + 5, *row_colors[row]);
}

void set_default_colors()
{
    mouse_color = 14;
    wave_color = 2;
    menu_background = 9;
    menu_text_color = 15;
    menu_border_color = 7;
    selection_bar_color = 15;
    highlight_text = 15;
    cursor_color = 4;
    scope_background = 0;
    scope_grid_color = 8;
    status_text_color = 3;
    status_color = 14;
    main_background_color = 8;
    mode_color = 9;
}

void step_down(int row)
{
    signed char& color = *row_colors[row];
    --color;
    // Menu text never takes the colour of its background, and the main
    // background skips light grey.
    if ((row == MENU_BACKGROUND_ROW || row == MENU_TEXT_ROW) && (menu_background & 15) == (menu_text_color & 15))
        --color;
    if (row == MAIN_BACKGROUND_ROW && (main_background_color & 15) == 7) --color;
}

void draw_menu()
{
    cfg_bar(25, 305, 205, 470, 0);
    cfg_bar(20, 300, 200, 465, menu_background);
    gfx::set_color(menu_border_color & 15);
    gfx::rectangle(20, 300, 200, 465);
    for (int i = 0; i < 16; ++i) shadow_text(25, 305 + 10 * i, color_notes[i], menu_text_color);
    show_colors();
}

// The whole screen again in the current colours, with this menu on top.
void rebuild_screen()
{
    display();
    update_status(1);
    messages(1, 0);
    draw_menu();
    draw_wave(1);
    position_routine(1, 0);
}

}   // namespace

void show_colors()
{
    for (int row = 0; row < ROWS; ++row) paint_swatch(row);
}

void colors_config()
{
    // The press on "Colors" must not also step the row under it.
    wait_for_release();
    hide_pointer();
    messages(5, 0);
    draw_menu();
    mouse_toggle = 0;
    mouse_spot(old_x, old_y);

    bool done = false;
    while (!done) {
        mouse::Status m = mouse::status();
        bool left = m.buttons & 1;
        if (m.x == old_x && m.y == old_y && !left) continue;
        mouse_spot(old_x, old_y);
        if (left) {
            wait_for_release();
            int x = m.x, y = m.y;
            int row = (y - 307) / 10;
            if (x >= 146 && x <= 189 && y >= 457 && y <= 460) {
                set_default_colors();
                show_colors();
            } else if (x >= 20 && x <= 100 && y >= 307 && row < ROWS && (y - 307) % 10 <= 4) {
                step_down(row);
                paint_swatch(row);
            } else if (x >= 20 && x <= 100 && y >= 437 && y <= 461) {
                if (y >= 457) {
                    int device = dac_mode;
                    auto_config();
                    dac_mode = device;
                } else {
                    done = true;
                }
                rebuild_screen();
                mouse_toggle = 0;
            }
        }
        old_x = m.x;
        old_y = m.y;
        if (!done) mouse_spot(old_x, old_y);
    }

    mouse_toggle = 0;
    cfg_bar(20, 300, 205, 470, main_background_color);
}
