// Sample files for today's tools, made in memory: 8-bit mono at 12,000
// samples a second, as an AIFF or a FLAC file, through libsndfile.
#pragma once
#include <cstdint>
#include <vector>

#include "files/forms/save_form.h"

// The whole file for `count` unsigned samples (128 is silence) in `form`
// (aiff or flac); false when libsndfile cannot make it or `form` is
// another one. Both hold the samples signed, each one exactly: loading
// the file gives back the same unsigned bytes.
bool encode_sound(SaveForm form, const uint8_t* samples, uint16_t count, std::vector<uint8_t>& out);
