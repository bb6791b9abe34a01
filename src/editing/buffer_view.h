// Drawing pieces of the edit-buffer menu: usage meters, the preview box and
// the column cursor of the current view.
#pragma once

void draw_sample_meter(unsigned mode);   // 1 draws, 0 erases (for the present length)
void draw_edit_meter(unsigned mode);     // 1 draws, 0 erases (for the present buffer size)
void clear_preview();
void column_cursor(int column);   // cursor or zoom_cursor, by view
