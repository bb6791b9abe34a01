// The editor's shared state: the sample store and the module-level
// variables that every subsystem reads and writes (files, pointer, colours,
// devices). The rest of the program's state lives beside its owner: the
// patch settings (core/state/patch_settings.h) and the sample as last
// stored (core/state/stored_sample.h) here, each effect's value in its
// description (effects/math/effect.h), the patch engine's working values
// (synth/engine/patch_state.h) and one visit of the edit-buffer menu
// (editing/buffer_menu.h). reset_state() puts back all but the last two,
// which their screens set up anew on entry.
#pragma once
#include <cstdint>

#include "effects/math/effect.h"

constexpr unsigned BLOCK_SIZE = 65535;   // every sample block holds 65,535 bytes

// Memory blocks, obtained once at start-up.
extern uint8_t* edit_buffer;
extern uint8_t* temp_buffer_1;
extern uint8_t* undo_wave;       // echo's copy of the sample before it: no part of the undo
extern uint8_t* revert_buffer;   // the undo snapshot (effects/undo.h)
extern uint8_t* smp_wave;
extern uint8_t* save_pic;

// Sample state.
extern uint16_t length;
extern uint16_t wave_pos;
extern int zoomed;
extern uint16_t edit_buff_size;
extern uint16_t undo_length;
extern uint8_t reverted;
// A file name of the host, whole, with its terminator: a name cut short
// would load or save another file.
constexpr int NAME_TEXT = 256;
extern char smp_name[NAME_TEXT];
extern char wav_header[45];

// File settings. Directory texts are longer than the old 50 characters:
// host paths are, and a cut path would name another directory.
constexpr int DIR_TEXT = 4096;
extern int sample_mode;
extern char sample_ext[4];
extern char config_dir[DIR_TEXT];
extern signed char config_disk;
extern char orig_dir[DIR_TEXT];
extern signed char orig_disk;
// zeb.cfg as the run found it: in use (read, or missing, and written when
// the configuration menu is left), or left alone because it cannot be read
// or because the start directory cannot be found.
enum : int { CFG_IN_USE = 0, CFG_UNREADABLE = 1, CFG_NO_START_DIR = 2 };
extern int config_file_state;
extern char title[80];

// Pointer state.
extern int old_x, old_y;
extern int save_x, save_y;
extern signed char mouse_toggle;
extern signed char cursor_data[30];

// Colour set, in declaration order.
extern signed char mouse_color;
extern signed char wave_color;
extern signed char menu_background;
extern signed char menu_text_color;
extern signed char menu_border_color;
extern signed char selection_bar_color;
extern signed char highlight_text;
extern signed char cursor_color;
extern signed char scope_background;
extern signed char scope_grid_color;
extern signed char status_text_color;
extern signed char status_color;
extern signed char main_background_color;
extern signed char mode_color;

// Playback and device state. play_ptr, stop_play and stereo_toggle are
// shared with the timer-tick routine (see playback/), which runs between
// two machine calls of the program, on its thread.
extern int dac_mode;
extern uint16_t lpt1, lpt2, lpt;
extern int sb_port;
extern int timer_speed;
extern uint16_t step_rate;
extern uint16_t play_ptr;
extern int stop_play;
extern int stereo_toggle;
extern uint16_t play_speed;

// The patch editor's duration slider as drawn.
extern int duration_test;

// Puts every variable back to its initial value, the effects' values and
// the patch settings with them (a fresh run; tests use it).
void reset_state();

// The sample store as the effects change it (effects/math/effect.h).
SampleStore sample_store();
