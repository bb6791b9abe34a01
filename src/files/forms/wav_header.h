// The 44-byte RIFF/WAVE header of a saved sample: 8-bit unsigned mono PCM
// at 12,000 samples per second, numbers little-endian.
#pragma once
#include <array>
#include <cstdint>

constexpr uint32_t WAV_RATE = 12000;

std::array<uint8_t, 44> wav_header_bytes(uint16_t sample_count);

// True when a save writes the header: the extension is exactly "WAV".
bool saves_as_wav(const char* extension);
