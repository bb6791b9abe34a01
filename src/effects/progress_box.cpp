/*
 * Paints a stack of ten-pixel progress rows for a running effect, and separately a meter of the
 * sample's length. show_progress stores the panel's base, which progress_bar then needs for its
 * right edges; clear_progress wipes the same rows.
 */
#include "effects/progress_box.h"

#include <cstdint>

#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"

namespace {
constexpr int PANEL_TOP = 350;
int bar_base = 250;
}   // namespace

void show_progress(const ProgressPanel& panel)
{
    for (int r = 0; r < panel.rows; ++r)
        shadow_box(panel.left, PANEL_TOP + 10 * r, panel.right, PANEL_TOP + 10 + 10 * r, 5, menu_background,
                   menu_border_color);
    bar_base = panel.base;
}

void clear_progress(const ProgressPanel& panel)
{
    clear_area({panel.left, PANEL_TOP, panel.right + 5, PANEL_TOP + 10 * panel.rows + 5});
}

void progress_bar(int row, long count, long total)
{
    if (total <= 0) return;
    const int t = PANEL_TOP + 10 * row;
    // Percent in whole steps: 32,765 of 65,530 gives 50, so the bar ends at bar_base + 50.
    const int32_t reach = static_cast<int32_t>(count) * 100 / static_cast<int32_t>(total);
    gfx::set_fill_style(gfx::SOLID_FILL, menu_background + 8);
    gfx::bar(250, t + 1, bar_base + reach, t + 9);
}

void clear_area(const ScreenArea& area)
{
    if (area.empty()) return;
    gfx::set_fill_style(gfx::SOLID_FILL, main_background_color);
    gfx::bar(area.left, area.top, area.right, area.bottom);
}

void fx_meter(int mode)
{
    if (mode == 0) {
        gfx::set_fill_style(gfx::SOLID_FILL, 0);
        gfx::bar(491, 296, 619, 304);
    } else if (mode == 1) {
        gfx::set_fill_style(gfx::SOLID_FILL, 7);
        // A length of 65,530 adds 128 pixels and ends at 619, the edge that mode 0 erases to.
        gfx::bar(491, 296, 491 + length / 510, 304);
    }
}
