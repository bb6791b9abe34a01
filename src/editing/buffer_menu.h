// The edit-buffer menu: marking a range in the scope, the clipboard commands
// and the view toggle, with the highlight, the preview and the column cursor.
#pragma once
#include <cstdint>

void buffer_stuff();
void show_buffer();
void highlighter(uint16_t start, uint16_t end);   // exclusive-or: a second call removes it
void zoom_cursor(int column);                     // the column cursor of the whole-sample view

// State of one visit of the menu, reset on entry. Window view: marks are
// scope columns; whole-sample view: sample positions.
namespace buffer_visit {
extern uint16_t mark_start, mark_end;   // start inclusive, end exclusive
extern int marked;                      // a completed range is highlighted
extern int marking;                     // between the two clicks of a marking
extern int cursor_x;                    // column of the cursor line, 999 = off the screen
extern int done;                        // ends the menu and its cursor modes
void reset();
}   // namespace buffer_visit
