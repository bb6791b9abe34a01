// Variables of the patch synthesis: the working values, envelope tables and
// selection, which are set up anew each time the patch editor screen is
// entered, beside the patch settings, which last for the whole run and are
// kept with the rest of the program state in core/.
#pragma once
#include <cstdint>

#include "core/state/patch_settings.h"

namespace synth {

constexpr int PATCH_TYPES = 11;
extern const char* math_names[PATCH_TYPES + 1];   // display names, ended by "@"

// Generation working values (single precision where they are floats).
extern float x;       // time argument of the partials; also the preview's pen x
extern float y;       // current sample value; also the preview's pen y
extern float scale;   // drift term
extern float decay;   // base decay per sample
extern float decay_1, decay_2, decay_3;
extern float ampsub1, ampsub2, ampsub3;
extern float amp_level;         // envelope value
extern float amp_rate;          // envelope increment per sample
extern float temp_y;            // Prototype: first value after the last crossing
extern signed char format;      // Prototype: phase-nudge selector
extern uint16_t horz;           // index of the sample being computed
extern int change;              // sample count of the current envelope segment
extern uint16_t change_point;   // sample index at which the next segment starts
extern int change_ptr, orig_change_ptr;
extern int32_t calc1;
extern int status_x, status_y;   // progress box corner

// Envelope patterns and their selection.
constexpr int PRESET_POINTS = 9;   // points per preset pattern
constexpr int USER_PATTERN = 6;
extern int change_at[54];      // preset boundaries in percent
extern int level[53];          // preset level changes
extern int change_prog[101];   // user pattern boundaries: change_prog[k] = k
extern int level_prog[100];    // user pattern level changes
extern int prog_env[101];      // user pattern heights while drawing
extern int envl, old_envl;     // selected pattern and pattern shown
extern int env_x, env_y;       // drawing mode: cross-hair column, running sum
extern int key;                // drawing mode: last key, 999 when none
extern unsigned z;             // loop counter

// Sets up the working values, tables and selection of a fresh visit of the
// patch editor screen (the screen then draws the first preview).
void enter_patch_state();

// The user pattern as heights (prog_env, what drawing changes) from its
// level changes (level_prog, what the patch reads), and back.
void user_heights_from_levels();
void user_levels_from_heights();

}   // namespace synth
