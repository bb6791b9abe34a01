#include "core/status_text.h"

#include <cstdio>

void format_size_text(char* out, std::size_t size, uint16_t length)
{
    std::snprintf(out, size, "%u  %4.2f seconds", static_cast<unsigned>(length), length / 11900.0);
}

void format_position_text(char* out, std::size_t size, uint16_t wave_pos)
{
    // The end is a 16-bit sum, as the position variables are.
    const uint16_t end = static_cast<uint16_t>(wave_pos + 640);
    std::snprintf(out, size, "%5u to %5u", static_cast<unsigned>(wave_pos), static_cast<unsigned>(end));
}
