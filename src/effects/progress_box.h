// The progress panel of long effects and the sample meter they redraw.
#pragma once

// A panel of `rows` framed rows, one under another from y 350 and each from
// x `left` to `right`; the bar of row r grows from x 250 to `base` + count
// x 100 / total. No rows: no panel.
struct ProgressPanel {
    int left, right;
    int rows;
    int base;
};
// The one-row panels of the effects, as each has always drawn its own.
inline constexpr ProgressPanel narrow_panel{249, 351, 1, 250};
inline constexpr ProgressPanel wide_panel{250, 350, 1, 250};

// Draws the panel (shadow, fill, frame of each row) and makes it the one
// the bars grow in.
void show_progress(const ProgressPanel& panel);
// Clears the panel and its shadow to the main background.
void clear_progress(const ProgressPanel& panel);
// The Progress callback of the effects.
void progress_bar(int row, long count, long total);
// Clears a rectangle (panel and shadow) to the main background.
void clear_area(int left, int top, int right, int bottom);
// The sample meter of the "Buffer usage" panel: 0 erases it, 1 draws it.
void fx_meter(int mode);
