/*
 * Fills in the header's fixed layout byte by byte, so the result does not depend on the machine's
 * own byte order.
 */
#include "files/forms/wav_header.h"

#include <cstring>

namespace {
// Copies four characters without a closing zero, so `four` must hold at least that many.
void put_text(uint8_t* at, const char* four) { std::memcpy(at, four, 4); }

void put_16(uint8_t* at, uint16_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void put_32(uint8_t* at, uint32_t v)
{
    put_16(at, static_cast<uint16_t>(v));
    put_16(at + 2, static_cast<uint16_t>(v >> 16));
}
}   // namespace

std::array<uint8_t, 44> wav_header_bytes(uint16_t sample_count)
{
    std::array<uint8_t, 44> h{};
    put_text(&h[0], "RIFF");
    // The RIFF size leaves out the 8 bytes up to and including itself: 44 - 8 = 36, so 1,000
    // samples give 1,036.
    put_32(&h[4], sample_count + 36u);
    put_text(&h[8], "WAVE");
    put_text(&h[12], "fmt ");
    put_32(&h[16], 16);         // format chunk size
    put_16(&h[20], 1);          // PCM
    put_16(&h[22], 1);          // mono
    put_32(&h[24], WAV_RATE);   // samples per second
    put_32(&h[28], WAV_RATE);   // bytes per second
    put_16(&h[32], 1);          // bytes per sample frame
    put_16(&h[34], 8);          // bits per sample
    put_text(&h[36], "data");
    put_32(&h[40], sample_count);
    return h;
}

bool saves_as_wav(const char* extension) { return std::strcmp(extension, "WAV") == 0; }
