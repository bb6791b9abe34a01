// The six menu panels, drawn and erased by number.
#include <cstdio>

#include "core/menu_tables.h"
#include "core/menus.h"
#include "core/state/state.h"
#include "core/text_fit.h"
#include "machine/machine.h"

namespace {
struct Panel {
    const char* const* items;
    int x0, y0;
    int width;         // box reaches x0 + width; the erased area 5 further
    int box_depth;     // box reaches y0 + box_depth
    int erase_depth;   // erased area reaches y0 + erase_depth
};

const Panel* panel(int group)
{
    static const Panel panels[6] = {
        {orders_1, 15, 295, 150, 100, 135},   {edit_notes, 25, 305, 150, 100, 105},
        {fx_notes(), 35, 315, 150, 125, 130}, {math_notes, 35, 290, 150, 40, 55},
        {options, 20, 360, 290, 80, 85},      {more_fx_notes(), 45, 325, 150, 130, 135},
    };
    if (group < 1 || group > 6) return nullptr;
    return &panels[group - 1];
}

}   // namespace

int panel_top(int group) { return panel(group)->y0; }
int item_top(int group, int item) { return panel(group)->y0 + 10 * item; }
const char* const* panel_items(int group) { return panel(group)->items; }

namespace {
// The sample directory is drawn from x 200 on the configuration panel. A
// host directory can be long: the drawn copy stops inside the panel's
// right border, showing the end of the path.
constexpr int DIR_X = 200;
std::string shown_dir()
{
    const Panel* p = panel(5);
    const int room = p->x0 + p->width - DIR_X;   // up to the border, which stays clear
    return fit_tail(config_dir, static_cast<std::size_t>(room / gfx::text_width("M")));
}

// The current settings beside the configuration panel's items.
void configuration_values()
{
    char text[16];
    gfx::set_color(highlight_text);
    std::snprintf(text, sizeof text, "%c", 'A' + config_disk);
    gfx::out_text_xy(170, 370, text);
    gfx::out_text_xy(180, 370, ":\\");
    gfx::out_text_xy(DIR_X, 370, shown_dir().c_str());
    gfx::out_text_xy(170, 380, sample_mode == 0 ? "PC samples" : "AMIGA samples");
    gfx::out_text_xy(170, 390, sample_ext);
    if (dac_mode >= 0 && dac_mode < 7) gfx::out_text_xy(170, 400, dac_modes[dac_mode]);
    if (dac_mode == 5) {
        std::snprintf(text, sizeof text, "%3X", static_cast<unsigned>(sb_port));
        gfx::out_text_xy(270, 400, text);
    }
}
}   // namespace

void messages(int group, int mode)
{
    const Panel* p = panel(group);
    if (!p) return;
    if (mode == 1) {
        shadow_box(p->x0 - 5, p->y0 - 5, p->x0 + p->width, p->y0 + p->box_depth, 5, menu_background, menu_border_color);
        for (int i = 0; p->items[i][0] != '@'; ++i) shadow_text(p->x0, p->y0 + 10 * i, p->items[i], menu_text_color);
        if (group == 5) configuration_values();
    } else if (mode == 0) {
        gfx::set_fill_style(gfx::SOLID_FILL, main_background_color);
        gfx::bar(p->x0 - 5, p->y0 - 5, p->x0 + p->width + 5, p->y0 + p->erase_depth);
    }
}
