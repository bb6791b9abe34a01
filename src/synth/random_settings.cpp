// "Random settings" and the patch selector of the patch editor.
#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"
#include "synth/patch_screen.h"
#include "synth/engine/patch_state.h"

using namespace synth;

namespace {

struct Field {
    int x, y;
};
const Field fields[6] = {{199, 385}, {207, 410}, {199, 435}, {405, 395}, {405, 420}, {405, 445}};

int* const settings[6] = {&first, &second, &third, &amp1, &amp2, &amp3};

void markers(int color)
{
    draw_vert(first + 50, 396, color);
    draw_vert(second + 50, 421, color);
    draw_vert(third + 50, 446, color);
    draw_vert(amp1 + 330, 396, color);
    draw_vert(amp2 + 330, 421, color);
    draw_vert(amp3 + 330, 446, color);
}

}   // namespace

// A short shuffle of the order values and amplitudes: between 1 and 15
// rounds, each drawing new values. Held with the right button the first
// round waits for the release, so one click gives one shuffle.
void random_settings(bool right_button)
{
    rt::srand(static_cast<unsigned>(static_cast<signed char>(mem::peek_byte(0x40, 0x6C))));
    for (z = 5; rt::rand() % 15 + 6 > static_cast<int>(z); ++z) {
        for (const Field& f : fields) clear_box(f.x, f.y);
        markers(0);
        first = rt::rand() % 190 + 10;
        second = rt::rand() % 190 + 10;
        third = rt::rand() % 190 + 10;
        amp1 = rt::rand() % 40 + 1;
        amp2 = rt::rand() % 40 + 1;
        amp3 = rt::rand() % 40 + 1;
        if (right_button) wait_for_release();
        for (int k = 0; k < 6; ++k) draw_value(fields[k].x, fields[k].y, *settings[k]);
        markers(status_text_color);
    }
}

void previous_patch()
{
    gfx::set_fill_style(gfx::SOLID_FILL, menu_background);
    gfx::bar(77, 343, 199, 361);
    wait_for_release();
    math_mode = math_mode == 0 ? PATCH_TYPES - 1 : math_mode - 1;
    shadow_text(70, 347, math_names[math_mode], status_text_color);
}
