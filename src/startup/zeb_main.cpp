// Program entry: start-up checks, the sample store, the main screen, the
// main loop over the main menu, and shut-down.
#include "startup/zeb_main.h"

#include <cstring>
#include <string>

#include "config/config_file.h"
#include "config/config_menu.h"
#include "core/menu_poll.h"
#include "core/menus.h"
#include "core/screen.h"
#include "core/state.h"
#include "editing/edit_menu.h"
#include "files/critical_error.h"
#include "files/load.h"
#include "files/save.h"
#include "machine/machine.h"
#include "playback/play.h"
#include "startup/credits.h"
#include "startup/intro.h"

namespace {

// Ends the start-up when a block cannot be had: message, pause, text mode, exit text.
[[noreturn]] void allocation_failed(const char* message)
{
    dos::cputs(message);
    dos::sleep(3);
    gfx::restore_crt_mode();
    split_man();
}

uint8_t* obtain_block(unsigned long size, const char* message)
{
    auto* block = static_cast<uint8_t*>(dos::far_malloc(size));
    if (block == nullptr) allocation_failed(message);
    return block;
}

void obtain_sample_store()
{
    edit_buffer = obtain_block(BLOCK_SIZE, "\nedit buffer memory allocation failed in main");
    temp_buffer_1 = obtain_block(BLOCK_SIZE, "\nedit buffer memory allocation failed in main");
    undo_wave = obtain_block(BLOCK_SIZE, "\nmemory allocation failed in main");
    revert_buffer = obtain_block(BLOCK_SIZE, "\nmemory allocation failed in main");
    smp_wave = obtain_block(BLOCK_SIZE, "\nmemory allocation failed in main (1)");
    save_pic = obtain_block(gfx::image_size(0, 0, 21, 8), "mouse mem allocation error! (save_pic)");
}

void release_sample_store()
{
    dos::far_free(smp_wave);
    dos::far_free(save_pic);
    dos::far_free(edit_buffer);
    smp_wave = save_pic = edit_buffer = nullptr;
}

// zeb.cfg lives in the start directory; one that cannot be found is not
// replaced by another (the root would be), and zeb.cfg is then left alone.
void record_start_directory()
{
    orig_disk = static_cast<signed char>(dos::get_disk());
    if (dos::ch_dir(".") != 0 && dos::last_error() == dos::ERR_PATH_NOT_FOUND) {
        config_file_state = CFG_NO_START_DIR;
        dos::cputs("start directory not found: zeb.cfg is not used");
        return;
    }
    std::string dir = dos::get_cur_dir(0);
    std::strncpy(orig_dir, dir.c_str(), DIR_TEXT - 1);
    orig_dir[DIR_TEXT - 1] = 0;
}

void restore_start_directory()
{
    if (config_file_state == CFG_NO_START_DIR) return;
    dos::set_disk(orig_disk);
    dos::ch_dir("\\" + std::string(orig_dir));
}

// One main-menu band: rows top to top + 6 of an entry.
bool in_main_band(int y, int top) { return in_band(y, top, 6); }

}   // namespace

void zeb_main()
{
    int key = 9999;

    intro();
    dos::harderr(error_handler);
    rt::srand(static_cast<unsigned>(dos::calendar_time()));
    obtain_sample_store();
    record_start_directory();
    auto_config();
    display();
    load_default();
    set_mouse_main_window();
    mouse_spot(old_x, old_y);
    while (kb::key_available()) kb::read_key();

    while (key != 999) {
        // Unlike the other menus, old_x and old_y take the position only
        // after the command, whatever the command left in them.
        mouse::Status m;
        if (!mouse_changed(m, 1)) continue;
        mouse_spot(old_x, old_y);
        if ((m.buttons & 1) && m.x > 20 && m.x < 180) {
            if (in_main_band(m.y, 295)) {
                messages(1, 0);
                wait_for_release();
                load_file();
                messages(1, 1);
            }
            if (in_main_band(m.y, 305) && length != 0) save_file();
            if (in_main_band(m.y, 315)) configure();
            if (in_main_band(m.y, 325)) shift_left();
            if (in_main_band(m.y, 335)) shift_right();
            if (in_main_band(m.y, 345)) {
                wait_for_release();
                edit_wave();
            }
            if (in_main_band(m.y, 355) && length != 0) play_sample();
            if (in_main_band(m.y, 365)) whole_view();
            if (in_main_band(m.y, 375)) key = sure();
        }
        mouse_spot(m.x, m.y);
        old_x = m.x;
        old_y = m.y;
    }

    restore_start_directory();
    release_sample_store();
    closing_credits();
}
