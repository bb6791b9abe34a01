// The title and the texts of the title screen, the credits and the exit
// are kept scrambled in the program and descrambled byte by byte when they
// are shown. The scrambling is a running exclusive-or; a block is a series
// of 0-terminated lines ended by a byte FFh.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

constexpr uint8_t scramble_key(std::size_t index) { return static_cast<uint8_t>(0xA5 ^ (index * 29 + 7)); }

constexpr uint8_t descramble(uint8_t stored, std::size_t index) { return stored ^ scramble_key(index); }

// Scrambles a block at compile time; `plain` holds lines separated by "\0",
// and the FFh end byte and padding to N bytes are added here.
template <std::size_t N, std::size_t M>
constexpr std::array<uint8_t, N> scrambled_block(const char (&plain)[M])
{
    static_assert(M + 1 <= N, "text does not fit its block");
    std::array<uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        uint8_t plain_byte = i < M ? static_cast<uint8_t>(plain[i]) : (i == M ? 0xFF : 0x00);
        out[i] = plain_byte ^ scramble_key(i);
    }
    return out;
}

// A check value of a text, for the title's integrity check.
constexpr uint32_t text_check(const char* text)
{
    uint32_t h = 2166136261u;
    for (; *text; ++text) h = (h ^ static_cast<uint8_t>(*text)) * 16777619u;
    return h;
}

// Descrambles line `line_start` of a block into `out` (at most `room` - 1
// characters and a 0); returns the index after the line's 0, or the index
// of the end byte when the block has ended (then out is empty).
template <std::size_t N>
std::size_t descramble_line(const std::array<uint8_t, N>& block, std::size_t line_start, char* out, std::size_t room,
                            bool& ended)
{
    std::size_t i = line_start, n = 0;
    ended = false;
    if (i >= N || descramble(block[i], i) == 0xFF) {
        ended = true;
        out[0] = 0;
        return i;
    }
    for (; i < N; ++i) {
        uint8_t c = descramble(block[i], i);
        if (c == 0) break;
        if (n + 1 < room) out[n++] = static_cast<char>(c);
    }
    out[n] = 0;
    return i + 1;
}
