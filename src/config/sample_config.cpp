// "Sample mode": PC (unsigned) or AMIGA (signed) samples. The sample in
// memory is turned by 80h so that it reads as if loaded in the new mode.
#include "config/config_draw.h"
#include "config/config_entries.h"
#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"

namespace {
const char* mode_text() { return sample_mode == 0 ? "PC samples" : "AMIGA samples"; }
}   // namespace

void sample_config()
{
    cfg_text(170, 380, mode_text(), menu_background);
    wait_for_release();
    sample_mode = sample_mode == 0 ? 1 : 0;
    cfg_text(170, 380, mode_text(), highlight_text);

    draw_wave(0);
    for (unsigned i = 0; i < length; ++i) smp_wave[i] = static_cast<uint8_t>(smp_wave[i] + 0x80);
    draw_wave(1);
}
