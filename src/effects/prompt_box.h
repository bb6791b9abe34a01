// The dialog every effect with a parameter asks it in: prompt, value, a
// slider with a knob to drag, "DO IT!" and "QUIT".
#pragma once

#include "effects/math/effect.h"

// Changes `value` in place within lower..upper; 1 for "DO IT!", else 0.
int prompt_box_II(int x, int y, const char* prompt, int& value, int upper, int lower);
// The dialog of `effect` on the value it remembers; true for "DO IT!".
bool ask_value(const Effect& effect);
// The knob for the (shifted) value, filled with `color`.
void angle_box(int x, int y, int value, int color);
// The mouse driver's own cursor, shown while the dialog is open.
void hide_cursor();
void show_cursor();
