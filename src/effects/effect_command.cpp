#include "effects/effect_command.h"

#include <cstring>

#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "effects/progress_box.h"
#include "effects/prompt_box.h"
#include "effects/undo.h"
#include "machine/machine.h"

namespace {
// The effect's work inside its frame: the wave erased, the snapshot taken
// and the panel shown; after the work the panel goes and the wave (with the
// status texts, position bar and sample meter when the length may change)
// is drawn again.
void run_effect(const Effect& e)
{
    draw_wave(0);
    if (e.snapshot) revert_wave();
    if (e.resizes) {
        update_status(0);
        position_routine(0, 0);
    }
    if (e.panel.rows > 0) show_progress(e.panel);
    // Seeded from the BIOS tick byte as the work starts.
    if (e.seeded) rt::srand(tick_seed(mem::peek_byte(0x40, 0x6C)));
    SampleStore store = sample_store();
    e.apply(store, {.value = e.asks() ? *e.value : 0, .progress = progress_bar, .random = rt::rand});
    if (e.panel.rows > 0) clear_progress(e.panel);
    draw_wave(1);
    if (e.resizes) {
        update_status(1);
        position_routine(1, 0);
        fx_meter(0);
        fx_meter(1);
    }
}
}   // namespace

void effect_command(const Effect& e)
{
    if (e.waits) wait_for_release();
    if (e.copies_first) std::memcpy(undo_wave, smp_wave, length);
    if ((!e.asks() || ask_value(e)) && !(e.zero_is_nothing && *e.value == 0)) {
        clear_area(e.clear_first);
        run_effect(e);
    }
    if (!e.clear_last.empty()) {
        clear_area(e.clear_last);
        fx_meter(0);
        fx_meter(1);
    }
}
