/*
 * Maps a row of the FX menu to its command; effect_menu does the polling and calls choose with the
 * row.
 */
#include "effects/fx_menu.h"

#include "core/menu_poll.h"
#include "effects/effect_menu.h"
#include "effects/fx_effects.h"
#include "effects/more_fx.h"
#include "effects/undo.h"
#include "playback/play.h"

namespace {
void choose(int y, int& quit)
{
    if (in_band(y, 315, 5)) play_sample();
    if (in_band(y, 325, 5)) chorus();
    if (in_band(y, 335, 5)) echo();
    if (in_band(y, 345, 5)) reverse();
    if (in_band(y, 355, 5)) smooth();
    if (in_band(y, 365, 5)) clipping();
    if (in_band(y, 375, 5)) amplitude();
    if (in_band(y, 385, 5)) compress();
    if (in_band(y, 395, 5)) expand();
    if (in_band(y, 405, 5)) undo();
    // Runs its own polling loop inside this call and shows panel 3 again before it returns.
    if (in_band(y, 415, 5)) more_fx();
    // Only this row ends the loop.
    if (in_band(y, 425, 5)) quit = 1;
}
}   // namespace

// The FX menu, over the edit menu.
void fx() { effect_menu({.panel = 3, .parent = 2, .left = 43, .right = 158}, choose); }
