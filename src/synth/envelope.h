// Envelope patterns on the patch editor's screen: the preview in its
// 100 x 100 box and the drawing mode of the user pattern (the tables are
// synth/engine/envelope_tables.h's).
#pragma once

// Draws the preset whose first point is at change_ptr, or the user pattern.
void preview_preset();
void preview_user();
// Draws pattern 1 when the screen is entered.
void initial_preview();
// Follows a change of envl: moves change_ptr by one pattern and redraws.
void preview_refresh();
// Draws the user pattern over the box in wave_color, without clearing it.
void redraw_user_pattern();
// Lets the user paint the user pattern in the preview box until Escape.
void envelope_drawing_mode();
