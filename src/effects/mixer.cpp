#include "effects/mixer.h"

#include <algorithm>
#include <cstring>

#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "effects/math/effect.h"
#include "effects/undo.h"
#include "files/file_chooser.h"
#include "files/forms/load_rules.h"
#include "files/sample_file.h"
#include "machine/machine.h"

// Mixes a second file into the sample. A sound container is decoded as
// loading decodes it; any other file is mixed byte for byte as stored (no
// signed conversion), after a 44-byte header when the extension is "WAV".
// A file that cannot be opened or decoded is reported as console text and
// changes nothing: the sample, the view and the undo snapshot stay as they
// were.
void mixer()
{
    const Effect& e = mixer_effect;
    const int x = e.dialog.x, y = e.dialog.y;
    char name[NAME_TEXT];   // the chooser hands over the whole host name
    shadow_box(x, y, x + 140, y + 20, 5, menu_background, menu_border_color);
    shadow_text(x + 5, y + 5, e.dialog.prompt, menu_text_color);

    std::memset(name, 0, sizeof name);
    get_file_name(name, 1, sample_ext);
    if (name[0] != '\0') {
        const int file = dos::open(name, dos::O_READ);
        if (file < 0) {
            dos::cprintf("Error opening %s", name);
        } else {
            const long size = std::max(0L, dos::file_length(file));
            const SampleRead read = read_sample(file, size, read_rules(ReadRules::mixer, length, sample_ext));
            dos::close(file);
            if (read.outcome == SampleRead::undecodable) {
                dos::cprintf("Error opening %s: %s", name, read.reason.c_str());
            } else if (read.outcome == SampleRead::unreadable) {
                dos::cprintf("Error opening %s", name);
            } else {
                draw_wave(0);
                if (e.snapshot) revert_wave();
                SampleStore store = sample_store();
                e.apply(store, {.bytes = read.samples.data(), .count = read.samples.size()});
                draw_wave(1);
            }
        }
    }
    gfx::set_fill_style(gfx::SOLID_FILL, main_background_color);
    gfx::bar(x, y, x + 145, y + 25);
}
