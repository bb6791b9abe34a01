// "Sample Extension": a three-character editor with a cursor frame, ended
// by Enter. Only "0" to "z" and "*" are taken, never a path separator.
#include <cstring>

#include "config/config_draw.h"
#include "config/config_entries.h"
#include "config/config_text.h"
#include "core/menus.h"
#include "core/state/state.h"
#include "machine/machine.h"

namespace {

void frame(int p, int color)
{
    gfx::set_color(color & 15);
    gfx::rectangle(389 + p, 364, 397 + p, 375);
}

}   // namespace

void ext_config()
{
    shadow_box(240, 360, 440, 380, 5, menu_background, menu_border_color);
    int p = 0;
    frame(p, status_color);
    shadow_text(250, 367, "Enter extension:", status_color);
    cfg_text(390, 367, sample_ext, status_color);
    // Typing starts with the button up, so the entry is not chosen again.
    wait_for_release();

    for (;;) {
        while (!kb::key_available()) {
        }
        int key = kb::read_key();
        if (key == KEY_ENTER) break;
        if (key == 0) {
            int scan = kb::read_key();
            if (scan == SCAN_LEFT && p > 0) {
                frame(p, menu_background);
                p -= 8;
                frame(p, status_color);
            } else if (scan == SCAN_RIGHT && p < 16 && p / 8 < static_cast<int>(std::strlen(sample_ext))) {
                // The cursor stays on the text or just after it, so that
                // no gap can open inside the extension.
                frame(p, menu_background);
                p += 8;
                frame(p, status_color);
            }
        } else if (ext_char_allowed(key)) {
            char shown[2] = {sample_ext[p / 8], '\0'};
            cfg_text(390 + p, 367, shown, menu_background);
            char typed[2] = {static_cast<char>(key), '\0'};
            cfg_text(390 + p, 367, typed, status_color);
            int at = p / 8;
            if (sample_ext[at] == '\0') sample_ext[at + 1] = '\0';   // typed after the end
            sample_ext[at] = static_cast<char>(key);
            frame(p, menu_background);
            if (p < 16) p += 8;
            frame(p, status_color);
        }
    }

    for (char* c = sample_ext; *c; ++c)
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    if (std::strcmp(sample_ext, "WAV") == 0) sample_mode = 0;

    cfg_bar(240, 360, 445, 385, main_background_color);
    messages(5, 1);
    mouse_toggle = 0;   // the panel was drawn under the pointer
}
