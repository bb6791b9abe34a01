// The progress panel of long effects and the sample meter they redraw.
#pragma once

// Draws a panel (shadow, fill, frame) and makes it the one the bar grows in;
// the bar of row r lies 10 r rows below `top` and grows from x 250 to `base`
// + count x 100 / total.
void progress_panel(int left, int top, int right, int bottom, int base);
// Makes row 0 of the bars start at `top`, without drawing a panel.
void progress_rows(int top, int base);
// The Progress callback of the effects.
void progress_bar(int row, long count, long total);
// Clears a rectangle (panel and shadow) to the main background.
void clear_area(int left, int top, int right, int bottom);
// The sample meter of the "Buffer usage" panel: 0 erases it, 1 draws it.
void fx_meter(int mode);
