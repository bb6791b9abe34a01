// The average of two samples, as the effects that lay one sample over
// another take it.
#pragma once
#include <cstdint>

#include "effects/math/truncate.h"

// (a - 128) x 0.5 + (b - 128) x 0.5 + 128 in extended precision, truncated and limited.
constexpr uint8_t average_formula(uint8_t a, uint8_t b)
{
    const long double v = static_cast<long double>(a - 128) * 0.5 + static_cast<long double>(b - 128) * 0.5 + 128.0;
    return static_cast<uint8_t>(trunc_limit(v));
}

// The same for every pair of bytes, worked out when the program is
// compiled: the effects that average every sample several times read it here.
extern const uint8_t (&average_table)[256][256];

inline uint8_t average(uint8_t a, uint8_t b) { return average_table[a][b]; }
