// Small drawing steps shared by the configuration menus.
#pragma once

// Takes the pointer off the screen (if it is drawn) so that what is drawn
// next under it is not overwritten by a stale save-under.
void cfg_hide_pointer();
// Plain text in the 8 x 8 font; colours by their low four bits.
void cfg_text(int x, int y, const char* text, int color);
void cfg_bar(int left, int top, int right, int bottom, int color);
