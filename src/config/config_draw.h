// Small drawing steps shared by the configuration menus.
#pragma once

// Plain text in the 8 x 8 font; colours by their low four bits.
void cfg_text(int x, int y, const char* text, int color);
void cfg_bar(int left, int top, int right, int bottom, int color);
