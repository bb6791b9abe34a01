// The progress panel of long effects and the sample meter they redraw.
#pragma once

#include "effects/math/effect.h"

// Draws the panel (shadow, fill, frame of each row) and makes it the one
// the bars grow in.
void show_progress(const ProgressPanel& panel);
// Clears the panel and its shadow to the main background.
void clear_progress(const ProgressPanel& panel);
// The Progress callback of the effects.
void progress_bar(int row, long count, long total);
// Clears a rectangle (panel and shadow) to the main background; none when empty.
void clear_area(const ScreenArea& area);
// The sample meter of the "Buffer usage" panel: 0 erases it, 1 draws it.
void fx_meter(int mode);
