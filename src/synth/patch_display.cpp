// The patch editor's three panels: patch name field, envelope selector and
// the parameter sliders with their value fields and markers.
#include <cstdio>

#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"
#include "synth/patch_screen.h"

namespace {

// A slider's frame and a seed point one pixel inside its top left corner, from which the interior
// is filled.
struct Track {
    int left, top, right, bottom, seed_x, seed_y;
};

// Left and right lie one pixel outside the slider's value range: Volume values run over columns 50
// to 100, so its frame is drawn at 49 and 101.
const Track tracks[8] = {
    {49, 370, 101, 380, 50, 371},     // Volume
    {49, 395, 301, 405, 50, 396},     // first order value
    {49, 420, 301, 430, 50, 421},     // second
    {49, 445, 301, 455, 50, 446},     // third
    {249, 378, 451, 388, 250, 379},   // Duration
    {329, 395, 371, 405, 330, 396},   // Amp 1
    {329, 420, 371, 430, 330, 421},   // Amp 2
    {329, 445, 371, 455, 330, 446},   // Amp 3
};

void labels()
{
    shadow_text(205, 327, "Random settings", menu_text_color);
    shadow_text(205, 347, "Envelope Pattern", menu_text_color);
    shadow_text(355, 327, "Edit", menu_text_color - 8);   // dim until the user pattern is chosen
    shadow_text(30, 347, "Patch:", menu_text_color);
    shadow_text(115, 371, "Volume:", menu_text_color);
    shadow_text(55, 385, "First order value:", menu_text_color);
    shadow_text(55, 410, "Second order value:", menu_text_color);
    shadow_text(55, 435, "Third order value:", menu_text_color);
    shadow_text(309, 367, "Duration x .01:", menu_text_color);
    shadow_text(375, 395, "Amp:", menu_text_color);
    shadow_text(375, 420, "Amp:", menu_text_color);
    shadow_text(375, 445, "Amp:", menu_text_color);
}

}   // namespace

void draw_vert(int x, int y, int color)
{
    gfx::set_color(color);
    gfx::line(x, y, x, y + 8);
}

// Bar corners are inclusive, so this blanks 26 by 9 pixels, the same height as a marker from
// draw_vert.
void clear_box(int x, int y)
{
    gfx::set_fill_style(gfx::SOLID_FILL, menu_background);
    gfx::bar(x, y, x + 25, y + 8);
}

// Padding to three places keeps the units digit in the same column whether the value has one, two
// or three digits.
void draw_value(int x, int y, int value)
{
    char temp[80];
    std::snprintf(temp, sizeof temp, "%3d", value);
    shadow_text(x, y, temp, status_text_color);
}

// Draws from back to front: panels, frames, black track interiors, then text and markers, since a
// later fill would cover them. Duration is read from duration_test, while the other settings come
// in as parameters.
void math_display(int first, int second, int third, int amp, int amp1, int amp2, int amp3)
{
    shadow_box(25, 342, 200, 362, 5, menu_background, menu_border_color);
    shadow_box(200, 322, 410, 362, 5, menu_background, menu_border_color);
    shadow_box(25, 362, 460, 462, 5, menu_background, menu_border_color);

    gfx::set_color(menu_border_color);
    gfx::line(200, 342, 410, 342);
    gfx::line(333, 322, 333, 342);

    // The frames take the border color set above. The flood fill stops only at that color, so
    // every frame must be closed in it before filling starts, or the fill would run out over the
    // panel.
    for (const Track& t : tracks) gfx::rectangle(t.left, t.top, t.right, t.bottom);
    gfx::set_fill_style(gfx::SOLID_FILL, 0);
    for (const Track& t : tracks) gfx::flood_fill(t.seed_x, t.seed_y, menu_border_color);

    labels();

    draw_value(171, 371, 51 - amp);
    draw_value(199, 385, first);
    // The label of the second order value is one character longer than its neighbours, which puts
    // this field 8 pixels further right.
    draw_value(207, 410, second);
    draw_value(199, 435, third);
    draw_value(427, 367, duration_test);
    draw_value(405, 395, amp1);
    draw_value(405, 420, amp2);
    draw_value(405, 445, amp3);

    draw_up_arrow(343, 347);
    draw_down_arrow(358, 356);

    // Same as 50 + (51 - amp), the track's left edge plus the volume shown: amp 10 shows 41 and
    // marks column 91.
    draw_vert(101 - amp, 371, status_text_color);
    draw_vert(first + 50, 396, status_text_color);
    draw_vert(second + 50, 421, status_text_color);
    draw_vert(third + 50, 446, status_text_color);
    // Each marker's row is one pixel below its frame's top, and Duration's frame starts at 378
    // instead of lining up with a neighbour. A duration of 100 marks column 350.
    draw_vert(duration_test + 250, 379, status_text_color);
    draw_vert(amp1 + 330, 396, status_text_color);
    draw_vert(amp2 + 330, 421, status_text_color);
    draw_vert(amp3 + 330, 446, status_text_color);
}
