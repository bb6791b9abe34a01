// What loading takes from a file of a given size, and the signed form.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr long LOAD_MAX = 65530;   // bytes taken from a file at most
constexpr long WAV_HEADER_SIZE = 44;

struct LoadPlan {
    long header;    // bytes read into wav_header (44, fewer when the file is shorter)
    long samples;   // bytes read into the sample after them: the new length
};

// One byte fewer than the file holds, at most 65,530, and 44 fewer for a
// WAV file; a file too short for any sample gives an empty one.
LoadPlan plan_load(long file_size, bool wav);

// What the mixer takes from a raw file of `file_size` bytes for a sample of
// `length`: a 44-byte header for a WAV file, then at most `length` bytes
// (the file's last byte too).
LoadPlan plan_mix(long file_size, bool wav, long length);

// True when the configured extension makes every loaded file a WAV file.
bool loads_as_wav(const char* extension);

// Signed bytes (0 = zero line) to the unsigned form (128 = zero line).
void signed_to_unsigned(uint8_t* bytes, std::size_t count);
