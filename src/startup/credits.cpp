// The end of every run: the credits rolling up through a small window, and
// the title with the exit text printed in text mode.
#include "startup/credits.h"

#include <cstdio>

#include "core/state/state.h"
#include "machine/machine.h"
#include "startup/texts.h"

namespace {
constexpr unsigned scroll_delay = 50;

// Moves the window's contents up by one pixel; the row below the clip
// area is black, so the bottom row is cleared.
void scroll_up(void* scroll_block)
{
    gfx::get_image(0, 2, 188, 49, scroll_block);
    gfx::put_image(0, 1, scroll_block, gfx::COPY_PUT);
}
}   // namespace

void closing_credits()
{
    void* scroll_block = dos::far_malloc(gfx::image_size(0, 0, 190, 47));
    if (scroll_block == nullptr) {
        dos::cprintf("%lu free ", dos::far_core_left());
        dos::cputs("credits mem allocation error! ");
        dos::exit(1);
    }
    gfx::set_fill_style(gfx::SOLID_FILL, 0);
    gfx::bar(225, 200, 415, 251);
    gfx::set_color(5);
    gfx::rectangle(225, 200, 415, 251);
    gfx::set_viewport(226, 201, 414, 249, 1);
    gfx::set_color(15);

    while (kb::key_available()) kb::read_key();

    char new_string[80];
    bool ended = false;
    std::size_t at = descramble_line(credits_text, 0, new_string, sizeof new_string, ended);
    while (!ended) {
        for (int step = 8; step >= 0; --step) {
            gfx::out_text_xy(3, 40 + step, new_string);
            scroll_up(scroll_block);
            dos::delay(scroll_delay);
            if (kb::key_available() && kb::read_key() == KEY_ESC) {
                dos::far_free(scroll_block);
                gfx::restore_crt_mode();
                split_man();
            }
        }
        at = descramble_line(credits_text, at, new_string, sizeof new_string, ended);
    }
    for (int step = 0; step < 50; ++step) {
        scroll_up(scroll_block);
        dos::delay(scroll_delay);
    }
    dos::far_free(scroll_block);
    gfx::restore_crt_mode();
    split_man();
}

void split_man()
{
    dos::cprintf("%s\n", title);
    bool ended = false;
    std::size_t at = descramble_line(exit_text, 0, title, sizeof title, ended);
    while (!ended) {
        dos::cprintf("%s\n", title);
        at = descramble_line(exit_text, at, title, sizeof title, ended);
    }
    dos::exit(1);
}
