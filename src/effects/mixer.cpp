#include "effects/mixer.h"

#include <cstring>
#include <vector>

#include "core/menus.h"
#include "core/screen.h"
#include "core/state.h"
#include "effects/sample_effects.h"
#include "effects/undo.h"
#include "files/file_chooser.h"
#include "machine/machine.h"

// Mixes a second file into the sample, byte for byte as stored (no signed
// conversion), after a 44-byte header when the extension is "WAV". A file
// that cannot be opened is reported as console text and changes nothing:
// the sample, the view and the undo snapshot stay as they were.
void mixer()
{
    char name[NAME_TEXT];   // the chooser hands over the whole host name
    shadow_box(230, 350, 370, 370, 5, menu_background, menu_border_color);
    shadow_text(235, 355, "Pick file to mix", menu_text_color);

    std::memset(name, 0, sizeof name);
    get_file_name(name, 1, sample_ext);
    if (name[0] != '\0') {
        const int file = dos::open(name, dos::O_READ);
        if (file < 0) {
            dos::cprintf("Error opening %s", name);
        } else {
            draw_wave(0);
            revert_wave();
            if (std::strcmp(sample_ext, "WAV") == 0) {
                for (int i = 0; i < 44; ++i)
                    dos::get_byte(file);
            }
            std::vector<uint8_t> bytes;
            bytes.reserve(length);
            while (bytes.size() < length) {
                const int c = dos::get_byte(file);
                if (c < 0)
                    break;
                bytes.push_back(static_cast<uint8_t>(c));
            }
            dos::close(file);
            mix_samples(smp_wave, length, bytes.data(), bytes.size());
            draw_wave(1);
        }
    }
    gfx::set_fill_style(gfx::SOLID_FILL, main_background_color);
    gfx::bar(230, 350, 375, 375);
}
