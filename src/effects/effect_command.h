// The editor's command of every effect of the two effect menus: the
// effect's description (effects/math/effect.h) says what it asks, whether it
// takes the undo snapshot, changes the length and shows a progress panel.
#pragma once

#include "effects/math/effect.h"

// Runs `effect` as its menu item does: asks its value, then erases the wave,
// takes the snapshot and shows the panel, applies the effect to the sample
// store, and draws the wave (and what follows the length) again.
void effect_command(const Effect& effect);
