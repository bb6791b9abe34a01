// Program entry: start-up checks, the sample store, the main screen, the
// main loop over the main menu, and shut-down.
#include "startup/zeb_main.h"

#include <cctype>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/config_menu.h"
#include "core/menu_poll.h"
#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "editing/edit_menu.h"
#include "files/critical_error.h"
#include "files/load.h"
#include "files/save.h"
#include "machine/machine.h"
#include "playback/play.h"
#include "startup/credits.h"
#include "startup/desktop_end.h"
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

// Without a zeb.cfg that names one, the sample directory is the start
// directory (the root only when that is gone).
void start_directory_as_sample_directory()
{
    if (config_file_state == CFG_NO_START_DIR) return;
    config_disk = orig_disk;
    std::memcpy(config_dir, orig_dir, sizeof config_dir);
}

// The command line, one path in DOS form: a directory (ending in "\") is
// the sample directory for this run; a file's directory becomes current on
// the sample drive, and its name is returned, to be loaded once the main
// screen stands. Neither reaches zeb.cfg unless the configuration menu is
// left.
std::string take_command_line()
{
    const std::vector<std::string> args = dos::arguments();
    if (args.empty()) return "";
    const std::string& arg = args[0];
    const std::size_t cut = arg.find_last_of('\\');
    if (arg.size() < 3 || arg[1] != ':' || cut == std::string::npos || cut < 2) return "";
    const int drive = std::toupper(static_cast<unsigned char>(arg[0])) - 'A';
    const std::string dir = cut > 3 ? arg.substr(3, cut - 3) : "";
    const std::string name = arg.substr(cut + 1);
    if (name.empty()) {
        if (dir.size() >= sizeof config_dir) return "";
        config_disk = static_cast<signed char>(drive);
        std::memcpy(config_dir, dir.c_str(), dir.size() + 1);
    }
    dos::set_disk(drive);
    // A directory that is gone leaves the current one, and no file of that
    // name is loaded from it instead.
    if (dos::ch_dir("\\" + dir) != 0 && !name.empty()) {
        dos::cprintf("Error opening %s\n", name.c_str());
        return "";
    }
    return name;
}

// The command line's file, loaded as the main menu's "Load file" loads it:
// with the pointer off the screen, drawn anew over the new sample.
void load_at_start(const std::string& name)
{
    mouse_toggle = 99;
    mouse_spot(old_x, old_y);
    load_named(name);
    mouse_toggle = 0;
    mouse_spot(old_x, old_y);
}

// The title bar names the sample once it has a name.
std::string titled_name;

void show_title(const std::string& name)
{
    titled_name = name;
    desktop::set_title(name.empty() ? "ZEB" : "ZEB - " + name);
}

void follow_sample_name()
{
    if (titled_name != smp_name) show_title(smp_name);
}

// The main menu's panel; its band of item `item`: rows top to top + 6.
constexpr int MAIN_PANEL = 1;
bool in_main_band(int y, int item) { return in_band(y, item_top(MAIN_PANEL, item), 6); }

// An error the editor cannot go on after (memory that could not be had,
// say): the sample is kept when unsaved and the editor ends.
[[noreturn]] void end_after_error(const char* what)
{
    dos::cprintf("Fatal error: %s\n", what);
    keep_unsaved_sample();
    dos::exit(1);
}

void main_loop()
{
    int key = 9999;
    while (key != 999) {
        // Unlike the other menus, old_x and old_y take the position only
        // after the command, whatever the command left in them.
        mouse::Status m;
        if (!mouse_changed(m, 1)) continue;
        mouse_spot(old_x, old_y);
        if ((m.buttons & 1) && m.x > 20 && m.x < 180) {
            if (in_main_band(m.y, 0)) {
                messages(MAIN_PANEL, 0);
                wait_for_release();
                load_file();
                messages(MAIN_PANEL, 1);
            }
            if (in_main_band(m.y, 1) && length != 0) save_file();
            if (in_main_band(m.y, 2)) configure();
            if (in_main_band(m.y, 3)) shift_left();
            if (in_main_band(m.y, 4)) shift_right();
            if (in_main_band(m.y, 5)) {
                wait_for_release();
                edit_wave();
            }
            if (in_main_band(m.y, 6) && length != 0) play_sample();
            if (in_main_band(m.y, 7)) whole_view();
            if (in_main_band(m.y, 8)) key = sure();
            follow_sample_name();
        }
        mouse_spot(m.x, m.y);
        old_x = m.x;
        old_y = m.y;
    }
}

}   // namespace

void zeb_main()
{
    show_title("");
    intro();
    dos::harderr(error_handler);
    rt::srand(static_cast<unsigned>(dos::calendar_time()));
    obtain_sample_store();
    record_start_directory();
    start_directory_as_sample_directory();
    auto_config();
    const std::string file = take_command_line();
    display();
    load_default();
    // From here on there is a sample to lose: the desktop's ends ask or keep it.
    desktop::on_end(desktop_end);
    name_kept_before();
    set_mouse_main_window();
    mouse_spot(old_x, old_y);
    try {
        if (!file.empty()) load_at_start(file);
        follow_sample_name();
        while (kb::key_available()) kb::read_key();
        main_loop();
    } catch (const std::exception& e) {
        end_after_error(e.what());
    }
    // Quit confirmed: nothing is asked any more.
    desktop::on_end(nullptr);

    restore_start_directory();
    release_sample_store();
    closing_credits();
}
