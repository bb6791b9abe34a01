// The texts of the status panel, formatted from the sample state.
#pragma once
#include <cstddef>
#include <cstdint>

// "640  0.05 seconds": the length and its duration at 11,900 samples a second.
void format_size_text(char* out, std::size_t size, uint16_t length);
// "    0 to   640": the window's first position and the one after its last.
void format_position_text(char* out, std::size_t size, uint16_t wave_pos);
