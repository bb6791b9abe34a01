/*
 * Paints the file chooser at fixed screen coordinates and keeps no state of its own.
 * draw_chooser_frame sets up the boxes and the path; draw_rows and draw_thumb then repaint just
 * their own parts as the list scrolls. The caller decides the first row shown and the thumb's
 * place.
 */
#include "files/chooser_draw.h"

#include "core/menus.h"
#include "core/state/state.h"
#include "core/text_fit.h"
#include "files/paint_bar.h"
#include "machine/machine.h"

namespace {
// Characters that fit: a name column up to the list's right edge, a
// directory's name before its "<dir>" mark, the path inside its box.
constexpr std::size_t NAME_CHARS = 18;
// Twelve characters of eight pixels from x = 10 end at 106, short of the mark at 110.
constexpr std::size_t DIR_NAME_CHARS = 12;
constexpr std::size_t PATH_CHARS = 18;

void panel(int left, int top, int right, int bottom)
{
    shadow_box(left, top, right, bottom, 5, menu_background, menu_border_color);
}
}   // namespace

void draw_chooser_frame(const std::string& path)
{
    panel(5, 290, 160, 395);     // list box
    panel(5, 400, 160, 415);     // path box
    panel(165, 290, 175, 395);   // scroll bar
    gfx::set_color(menu_border_color);
    gfx::line(165, 305, 175, 305);
    gfx::line(165, 381, 175, 381);
    paint_bar(160, 325, 165, 365, menu_border_color);
    paint_bar(56, 395, 118, 400, menu_border_color);
    draw_up_arrow(170, 293);
    draw_down_arrow(170, 392);
    panel(5, 415, 60, 430);   // "Quit"
    shadow_text(10, 420, "Quit", menu_text_color);
    draw_path(path);
}

void draw_path(const std::string& path) { shadow_text(10, 403, fit_tail(path, PATH_CHARS).c_str(), highlight_text); }

// Needs the path that was drawn: the same cut gives the same letters, painted over together with
// their shadow one pixel right and down.
void erase_path(const std::string& path)
{
    std::string shown = fit_tail(path, PATH_CHARS);
    gfx::set_color(main_background_color);
    gfx::out_text_xy(10, 403, shown.c_str());
    gfx::out_text_xy(11, 404, shown.c_str());
}

void draw_rows(const FileEntry* list, int count, int top)
{
    paint_bar(6, 291, 159, 394, menu_background);
    for (int r = 0; r < ROWS && top + r < count; ++r) {
        const FileEntry& e = list[top + r];
        // The chooser's click test uses the same row positions, 295 + 10 * r, so both must change
        // together.
        int y = 295 + 10 * r;
        bool dir = is_directory(e);
        std::string shown = fit_head(e.name, dir ? DIR_NAME_CHARS : NAME_CHARS);
        shadow_text(10, y, shown.c_str(), menu_text_color);
        if (dir) shadow_text(110, y, "<dir>", menu_text_color);
    }
}

void draw_thumb(const ScrollThumb& thumb, int color)
{
    paint_bar(167, thumb_top(thumb), 173, thumb_bottom(thumb), color);
}
