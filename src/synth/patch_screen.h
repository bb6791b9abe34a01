// Pieces of the patch editor screen (math() in patch_editor.h runs it).
#pragma once

// The three control panels with labels, tracks, values, markers and arrows.
void math_display(int first, int second, int third, int amp, int amp1, int amp2, int amp3);
// One drag of a slider; returns the new value.
int slider(int left, int top, int right, int bottom, int value, int x, int y, int l_limit);
// A slider marker: the line from (x, y) to (x, y + 8).
void draw_vert(int x, int y, int color);
// Clears a three-digit value field.
void clear_box(int x, int y);
// A "%3d" value in a value field.
void draw_value(int x, int y, int value);

// The "Random settings" shuffle; right_button: the pass's reading had it down.
void random_settings(bool right_button);
// Steps the patch type backwards and shows its name.
void previous_patch();
// "Create Sample": replaces the sample with the patch, with the progress box.
void create_sample();
