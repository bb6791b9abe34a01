// Arithmetic of the waveform view: the position bar's geometry, the pan
// steps and the whole-sample compression. No drawing happens here.
#pragma once
#include <cstdint>

// The position bar for a sample of `length` samples.
struct BarGeometry {
    int box;        // samples per bar pixel pair: 150, or 278 above 30,000 samples
    int ptr_size;   // width of the window indicator: 9, or 5 above 30,000 samples
    int half;       // length / box
    int left;       // frame's left column, 320 - half
    int right;      // frame's right column, 323 + half
};

BarGeometry bar_geometry(uint16_t length);

// Left column of the window indicator for a window starting at `wave_pos`.
int window_indicator_left(const BarGeometry& g, uint16_t wave_pos);
// Column of the play marker for sample position `play_pos`.
int play_marker_x(const BarGeometry& g, unsigned play_pos);
// Window start chosen by dragging the bar to column `mx`.
uint16_t drag_position(const BarGeometry& g, uint16_t length, int mx);

// Pan step from the BIOS keyboard shift-state byte: 10 with a Shift key held.
unsigned pan_step(uint8_t shift_state);
uint16_t pan_left_position(uint16_t wave_pos, unsigned step);
uint16_t pan_right_position(uint16_t wave_pos, uint16_t length, unsigned step);

// Samples per scope column in the whole-sample view (0 below 640 samples).
unsigned whole_view_step(uint16_t length);
