// The pieces the menus' polling loops are made of: the step at the top of
// each pass, the pointer following the mouse, and the band of an item.
#pragma once

#include "machine/machine.h"

// The top of one pass of a menu's polling loop: reads the mouse into `m`
// and lets the position bar follow a drag. False when the mouse has not
// moved and none of `buttons` is down: the pass has nothing to do.
// Otherwise the pointer is drawn again where it was, old_x and old_y take
// the new position, and the caller acts on `m` and then draws the pointer
// there.
bool menu_step(mouse::Status& m, int buttons);

// The first half of menu_step: reads the mouse into `m` and lets the
// position bar follow a drag; false when the mouse has not moved from
// old_x, old_y and none of `buttons` is down. The pointer is left as it is.
bool mouse_changed(mouse::Status& m, int buttons);

// Reads the mouse and moves the pointer to it when it has moved.
mouse::Status follow_pointer();

// Rows top to top + width of an item's band, both included.
constexpr bool in_band(int y, int top, int width) { return y >= top && y <= top + width; }
