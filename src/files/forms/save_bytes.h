// The whole file a save writes, made in memory.
#pragma once
#include <cstdint>
#include <vector>

#include "files/forms/save_form.h"

// The file for `count` unsigned samples in `form`: the samples alone (raw),
// ZEB's 44-byte header and the samples (wav), or an 8-bit sound file made
// by libsndfile (aiff, flac). False, and `out` empty, for a form that is
// only read or a sound file that libsndfile cannot make.
bool save_bytes(SaveForm form, const uint8_t* samples, uint16_t count, std::vector<uint8_t>& out);
