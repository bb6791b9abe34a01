// "New wave": 640 samples of silence under the name "new.smp", after a
// confirmation.
#include <cstring>

#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "editing/buffer_view.h"
#include "editing/edit_menu.h"
#include "machine/machine.h"

void new_wave()
{
    char new_name[8];
    std::strcpy(new_name, "new.smp");
    if (sure() != 999) return;

    update_status(0);
    position_routine(0, 0);
    draw_wave(0);
    gfx::set_fill_style(gfx::SOLID_FILL, 0);
    gfx::bar(491, 296, 619, 304);

    length = 640;
    std::memset(smp_wave, 128, 64000);   // not the whole block: the rest keeps its bytes
    wave_pos = 0;
    std::strcpy(smp_name, new_name);

    update_status(1);
    position_routine(1, 0);
    draw_wave(1);
    draw_sample_meter(1);
}
