/*
 * Splits a file's size into header and sample bytes to read, and converts signed samples to
 * unsigned.
 */
#include "files/forms/load_rules.h"

#include <algorithm>
#include <cstring>

LoadPlan plan_load(long file_size, bool wav)
{
    long take = file_size - 1;
    if (take > LOAD_MAX) take = LOAD_MAX;
    if (take < 0) take = 0;
    if (!wav) return {0, take};
    long header = file_size < WAV_HEADER_SIZE ? file_size : WAV_HEADER_SIZE;
    // A 100-byte WAV file has a take of 99, so 55 samples follow the 44-byte header.
    long samples = take - WAV_HEADER_SIZE;
    return {header, samples > 0 ? samples : 0};
}

LoadPlan plan_mix(long file_size, bool wav, long length)
{
    const long size = std::max(0L, file_size);
    const long header = wav ? std::min(size, WAV_HEADER_SIZE) : 0;
    return {header, std::min(size - header, length)};
}

bool loads_as_wav(const char* extension) { return std::strcmp(extension, "WAV") == 0; }

void signed_to_unsigned(uint8_t* bytes, std::size_t count)
{
    // The cast wraps at 256: byte 200, which is -56, becomes 328 and is stored as 72.
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(bytes[i] + 128);
}
