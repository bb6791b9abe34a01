/*
 * Defines the shared variables and gives them their starting values in one function, which is used
 * in two ways. A static object calls it before main, and reset_state() calls it again later,
 * together with the resets of the stored sample, the effects and the patch settings, which are
 * kept elsewhere. The memory block pointers are outside that function: they begin null and a reset
 * leaves them as they are. sample_store() bundles the current sample variables for the effects.
 */
#include "core/state/state.h"

#include <cstring>

#include "core/state/patch_settings.h"
#include "core/state/stored_sample.h"

uint8_t* edit_buffer = nullptr;
uint8_t* temp_buffer_1 = nullptr;
uint8_t* undo_wave = nullptr;
uint8_t* revert_buffer = nullptr;
uint8_t* smp_wave = nullptr;
uint8_t* save_pic = nullptr;

// Being 16 bits wide, it cannot exceed 65,535, the size of a block.
uint16_t length;
uint16_t wave_pos;
int zoomed;
uint16_t edit_buff_size;
uint16_t undo_length;
uint8_t reverted;
char smp_name[NAME_TEXT];
char wav_header[45];

int sample_mode;
char sample_ext[4];
char config_dir[DIR_TEXT];
signed char config_disk;
char orig_dir[DIR_TEXT];
signed char orig_disk;
int config_file_state;
char title[80];

int old_x, old_y;
int save_x, save_y;
signed char mouse_toggle;
signed char cursor_data[30];

signed char mouse_color;
signed char wave_color;
signed char menu_background;
signed char menu_text_color;
signed char menu_border_color;
signed char selection_bar_color;
signed char highlight_text;
signed char cursor_color;
signed char scope_background;
signed char scope_grid_color;
signed char status_text_color;
signed char status_color;
signed char main_background_color;
signed char mode_color;

int dac_mode;
uint16_t lpt1, lpt2, lpt;
int sb_port;
int timer_speed;
uint16_t step_rate;
uint16_t play_ptr;
int stop_play;
int stereo_toggle;
uint16_t play_speed;

int duration_test;

namespace {
// The variables of this file; the effects' values and the patches'
// settings have initial values of their own.
void reset_core_state()
{
    length = 0;
    wave_pos = 0;
    zoomed = 0;
    edit_buff_size = 0;
    undo_length = 0;
    reverted = 0;
    std::memset(smp_name, 0, sizeof smp_name);
    std::memset(wav_header, 0, sizeof wav_header);

    sample_mode = 0;
    // Three letters and the terminator fill all four bytes of sample_ext.
    std::strcpy(sample_ext, "SMP");
    std::memset(config_dir, 0, sizeof config_dir);
    std::strcpy(config_dir, "\\");
    // Drives count from 0 for A, so 2 is shown as C by the configuration panel.
    config_disk = 2;
    std::memset(orig_dir, 0, sizeof orig_dir);
    orig_disk = 0;
    config_file_state = CFG_IN_USE;
    std::memset(title, 0, sizeof title);

    old_x = 20;
    old_y = 300;
    save_x = save_y = 0;
    mouse_toggle = 1;
    std::memset(cursor_data, 0, sizeof cursor_data);

    mouse_color = 15;
    wave_color = 2;
    menu_background = 9;
    menu_text_color = 15;
    menu_border_color = 7;
    selection_bar_color = 15;
    highlight_text = 15;
    cursor_color = 4;
    scope_background = 0;
    scope_grid_color = 8;
    status_text_color = 3;
    status_color = 14;
    main_background_color = 8;
    mode_color = 9;

    dac_mode = 0;
    lpt1 = lpt2 = lpt = 0;
    sb_port = 0;
    timer_speed = 100;
    step_rate = 1;
    play_ptr = 0;
    stop_play = 0;
    stereo_toggle = 0;
    play_speed = 12000;

    duration_test = 0;
}

// Initial values hold before main runs, as for a fresh program.
struct InitialValues {
    InitialValues() { reset_core_state(); }
} initial_values;
}   // namespace

void reset_state()
{
    reset_core_state();
    // Dropping the stored copy makes sample_unsaved() return false until a sample is remembered
    // again.
    forget_stored_sample();
    reset_effect_values();
    synth::reset_patch_settings();
}

// The values go in by position, so their order must follow SampleStore's.
SampleStore sample_store() { return {smp_wave, length, wave_pos, temp_buffer_1, undo_wave, play_speed}; }
