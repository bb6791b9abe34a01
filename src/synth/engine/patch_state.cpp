/*
 * Holds the state that the patch generator, envelope preview and drawing mode share and change in
 * place. Entering the editor resets it and loads the tables. The user pattern has two forms, level
 * changes for generating and heights for painting, and two converters pass between them.
 */
#include "synth/engine/patch_state.h"

#include "synth/engine/envelope_tables.h"

namespace synth {

const char* math_names[PATCH_TYPES + 1] = {"   Sinusoidal", "    Sigmoidal", "    Eccentric", " Sinusoidal Plus",
                                           "    Prototype", "      Warp 1",  "      Warp 2",  "  Out of Control",
                                           "     9 Voice",  "      Noise",   "     6 Voice",  "@"};

float x, y, scale, decay;
float decay_1, decay_2, decay_3;
float ampsub1, ampsub2, ampsub3;
float amp_level, amp_rate, temp_y;
signed char format;
uint16_t horz;
int change;
uint16_t change_point;
int change_ptr, orig_change_ptr;
int32_t calc1;
int status_x, status_y;

int change_at[54];
int level[53];
int change_prog[101];
int level_prog[100];
int prog_env[101];
int envl, old_envl;
int env_x, env_y;
int key;
unsigned z;

void enter_patch_state()
{
    x = y = scale = decay = 0.0f;
    // The decay factors keep their values between generations of one visit;
    // a visit starts without decay, which is what an order-value tie that
    // no decay rule covers then gets.
    decay_1 = decay_2 = decay_3 = 0.0f;
    ampsub1 = ampsub2 = ampsub3 = 0.0f;
    amp_level = amp_rate = 0.0f;
    temp_y = 0.0f;
    format = 0;
    horz = 0;
    change = 0;
    change_point = 0;
    calc1 = 0;
    status_x = status_y = 265;
    env_x = env_y = 0;
    // The drawing loop runs until key is Escape, so it has to start as something else.
    key = 999;
    z = 0;

    set_envelope_tables();
    // Must agree with change_ptr = 0, because preview_refresh moves change_ptr by nine entries
    // relative to the pattern shown before.
    envl = old_envl = 1;
    change_ptr = orig_change_ptr = 0;
}

void user_heights_from_levels()
{
    prog_env[0] = level_prog[0];
    for (int k = 1; k < 100; ++k) prog_env[k] = prog_env[k - 1] + level_prog[k];
}

// Differences undo the running sum: heights 50, 50, 53 give levels 50, 0, 3.
void user_levels_from_heights()
{
    level_prog[0] = prog_env[0];
    for (int k = 1; k < 100; ++k) level_prog[k] = prog_env[k] - prog_env[k - 1];
}

}   // namespace synth
