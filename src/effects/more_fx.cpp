/*
 * Maps a row of the second menu to its command, with the same polling loop as the FX menu but its
 * own columns and rows.
 */
#include "effects/more_fx.h"

#include "core/menu_poll.h"
#include "effects/effect_menu.h"
#include "effects/more_fx_effects.h"
#include "effects/undo.h"
#include "playback/play.h"

namespace {
void choose(int y, int& quit)
{
    if (in_band(y, 325, 5)) play_sample();
    if (in_band(y, 335, 5)) noise();
    if (in_band(y, 345, 5)) flange();
    if (in_band(y, 355, 5)) limiter();
    if (in_band(y, 365, 5)) distort();
    if (in_band(y, 375, 5)) fade_out();
    if (in_band(y, 385, 5)) tester();
    // "??????..." (395 to 400) does nothing.
    if (in_band(y, 405, 5)) undo();
    // Leaves this loop only; the FX menu's loop below it carries on.
    if (in_band(y, 415, 5)) quit = 1;
}
}   // namespace

// The second effect menu, over the FX menu.
void more_fx() { effect_menu({.panel = 6, .parent = 3, .left = 50, .right = 160}, choose); }
