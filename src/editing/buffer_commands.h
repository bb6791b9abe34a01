// The commands of the edit-buffer menu. Each checks nothing itself: the
// menu calls it only when its condition holds.
#pragma once

void copy_to_buffer();
void append_to_buffer();
void erase_buffer();
void flat_line();
void delete_from_sample();
void toggle_view();
void insert_into_waveform();
void marking_mode();
