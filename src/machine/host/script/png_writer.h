// Writes a picture of palette indices as a PNG file (8-bit RGB, stored
// zlib blocks), for tests and screenshots. No library needed.
#pragma once
#include <cstdint>
#include <string>

// `palette` maps each index (low four bits used) to 0xRRGGBB. Returns false
// when the arguments are unusable or the file cannot be written whole.
bool write_png(const std::string& path, const uint8_t* indices, int width, int height, const uint32_t* palette);
