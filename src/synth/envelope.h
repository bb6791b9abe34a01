// Envelope patterns: the preset and user tables, the preview in the
// 100 x 100 box of the patch editor, and the drawing mode of the user pattern.
#pragma once

// Fills the preset tables and sets the user pattern to its default.
void set_envelope_tables();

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
