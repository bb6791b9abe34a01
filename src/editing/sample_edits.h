// Sample arithmetic of the edit buffer: copy, append, flat line, delete and
// insert over byte blocks, and the column <-> position mapping of the
// whole-sample view. Pure functions: no screen, no mouse.
//
// Every write stays inside the 65,535-byte blocks: a range is cut at the
// block end, Append takes only what still fits into the buffer, Insert only
// what still fits into the sample.
#pragma once
#include <cstdint>
#include <vector>

namespace edits {

// Whole-sample view: the sample position shown by scope column `column`,
// trunc(column x length / 640) computed in floating point.
uint16_t column_to_position(int column, uint16_t length);
// And the column of sample position `position`, trunc(position / (length / 640)).
// A sample of no length shows everything in column 0.
int position_to_column(unsigned position, uint16_t length);

// Sample position of a mark value: a column of the window view, or already a
// position in the whole-sample view.
unsigned mark_position(unsigned mark, int zoomed, uint16_t wave_pos);

// Copies wave[from, to) to the start of buffer; returns the new buffer size.
uint16_t copy_range(const uint8_t* wave, unsigned from, unsigned to, uint8_t* buffer);

// Writes wave[from, to) behind the buffer's `size` valid bytes, as many as
// still fit into the block; returns the new buffer size.
uint16_t append_range(const uint8_t* wave, unsigned from, unsigned to, uint8_t* buffer, uint16_t size);

// Sets wave[from, to) to silence (128).
void flat_range(uint8_t* wave, unsigned from, unsigned to);

// Removes the samples [from, to) that lie inside the sample, moving the tail
// down; returns how many were removed (length shrinks by as many).
unsigned delete_range(uint8_t* wave, uint16_t& length, unsigned from, unsigned to);

// The window start after removing `removed` samples: a window beyond the
// first half screen moves back by as many, not below 0.
uint16_t wave_pos_after_delete(uint16_t wave_pos, unsigned removed);

// Inserts the first bytes of buffer[0, size) at position `at` (the sample's
// end when `at` lies beyond it), as many as still fit into the block; returns
// how many were inserted (length grows by as many).
unsigned insert_block(uint8_t* wave, uint16_t& length, unsigned at, const uint8_t* buffer, uint16_t size);

// The edit-buffer preview: one point per buffer byte, in screen pixels.
struct PreviewPoint {
    int x, y;
};
std::vector<PreviewPoint> preview_points(const uint8_t* buffer, uint16_t size);

}   // namespace edits
