#include "files/file_chooser.h"

#include <cstring>
#include <string>

#include "core/menu_poll.h"
#include "core/menus.h"
#include "core/state/state.h"
#include "files/chooser_draw.h"
#include "files/chooser_listing.h"
#include "files/paint_bar.h"
#include "machine/machine.h"

namespace {
enum { QUIT = -1 };

// Back to the sample drive after a listing failed: its current directory,
// or else the sample directory. False when neither lists (both gone); the
// current directory is then left as it is, so that a save fails there
// rather than going anywhere unseen.
bool back_to_sample_drive()
{
    dos::set_disk(config_disk);
    if (directory_lists()) return true;
    dos::ch_dir("\\" + std::string(config_dir));
    return directory_lists();
}

// Where the directory chooser ("Sample path") opens when neither lists, so
// that a new sample directory can always be chosen: the start directory,
// else the root of the sample drive. Shown in the chooser's frame, it only
// becomes the sample directory when the user leaves the chooser there.
bool to_a_listing_directory()
{
    if (config_file_state != CFG_NO_START_DIR) {
        dos::set_disk(orig_disk);
        if (dos::ch_dir("\\" + std::string(orig_dir)) == 0 && directory_lists()) return true;
    }
    dos::set_disk(config_disk);
    return dos::ch_dir("\\") == 0 && directory_lists();
}

// Puts back what the pointer hides, lets `draw` change the screen, and
// draws the pointer again over the new pixels.
template <typename Draw>
void under_pointer(Draw draw)
{
    mouse_toggle = 99;
    mouse_spot(old_x, old_y);
    draw();
    mouse_toggle = 0;
    mouse_spot(old_x, old_y);
}

// The polling loop of one listing: returns the index chosen, or QUIT.
int poll_choice(const FileEntry* list, int count, ScrollThumb& thumb)
{
    int top = 0;
    for (;;) {
        const mouse::Status m = follow_pointer();
        if (!(m.buttons & 1)) continue;
        int x = m.x, y = m.y;
        if (x >= 19 && x <= 50 && y >= 420 && y <= 425) return QUIT;
        if (x > 175 && x < 185) {
            if (y > 293 && y < 301 && top > 0) {
                --top;
                under_pointer([&] {
                    draw_thumb(thumb, menu_background);
                    thumb_up(thumb);
                    draw_thumb(thumb, menu_text_color);
                    draw_rows(list, count, top);
                });
            } else if (y > 383 && y < 395 && top < count - ROWS) {
                ++top;
                under_pointer([&] {
                    draw_thumb(thumb, menu_background);
                    thumb_down(thumb);
                    draw_thumb(thumb, menu_text_color);
                    draw_rows(list, count, top);
                });
            }
        }
        if (x > 20 && x < 168) {
            for (int r = 0; r < ROWS; ++r)
                if (y > 295 + 10 * r && y < 301 + 10 * r && top + r < count) return top + r;
        }
    }
}
}   // namespace

void get_file_name(char* result, int mode, const char* extension)
{
    static FileEntry list[LIST_MAX];
    int drives = dos::set_disk(dos::get_disk());
    bool moved = false;
    for (;;) {
        int count = list_directory(list, mode, extension, drives);
        if (count < 0) {
            mouse_toggle = 0;
            if (back_to_sample_drive() || mode != 0 || moved || !to_a_listing_directory()) return;
            moved = true;
            continue;
        }
        std::string path = dos::get_cwd();
        draw_chooser_frame(path);
        draw_rows(list, count, 0);
        ScrollThumb thumb = thumb_for(count);
        draw_thumb(thumb, menu_text_color);
        mouse_toggle = 0;
        mouse_spot(old_x, old_y);

        int chosen = poll_choice(list, count, thumb);
        if (chosen == QUIT) {
            std::memset(result, 0, 4);
            paint_bar(5, 290, 210, 440, main_background_color);
            mouse_toggle = 0;
            return;
        }
        wait_for_release();
        mouse_spot(old_x, old_y);
        paint_bar(5, 290, 190, 440, main_background_color);
        const FileEntry& e = list[chosen];
        if (is_directory(e)) {
            dos::ch_dir(e.name);
        } else if (is_drive(e)) {
            dos::set_disk(e.kind - KIND_DRIVE);
        } else {
            std::memcpy(result, e.name.c_str(), e.name.size() + 1);
            erase_path(path);
            mouse_toggle = 0;
            return;
        }
    }
}
