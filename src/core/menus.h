// Shared pieces of every menu: panels, the software pointer, mouse ranges,
// shadowed text and boxes, scroll arrows and the YES/NO box.
#pragma once

void messages(int group, int mode);
// The row of the first item of panel `group` (1 to 6, as messages takes
// them); each further item is ten rows down: item_top counts from 0.
int panel_top(int group);
int item_top(int group, int item);
// The menu string table the panel shows (core/menu_tables.h).
const char* const* panel_items(int group);
void mouse_spot(int x, int y);
// Takes the pointer off the screen when it is drawn; mouse_toggle is 0 after.
void hide_pointer();
void wait_for_release();
void set_mouse_main_window();
void set_mouse_scope_window();
void set_mouse_prompt_window(int left, int top, int right, int bottom);
void shadow_text(int x, int y, const char* phrase, int color);
void shadow_box(int left, int top, int right, int bottom, int offset, int color1, int color2);
void draw_up_arrow(int x, int y);
void draw_down_arrow(int x, int y);
int sure();   // 999 YES, 9999 NO
