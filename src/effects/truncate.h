// Truncation toward zero and limiting of extended-precision results, and
// the average that most effects mix with.
#pragma once
#include <cstdint>

// Loops that convert long doubles to integers are built twice, and the one
// for processors with SSE3 is chosen at load: there each conversion is one
// instruction instead of two reloads of the FPU control word, some six
// times faster. The arithmetic is the same in both. The thread sanitizer's
// run-time is not yet set up when the choice is made, so its builds keep one.
#if defined(__SANITIZE_THREAD__)
#define EXTENDED_LOOP
#elif defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define EXTENDED_LOOP __attribute__((target_clones("sse3", "default")))
#else
#define EXTENDED_LOOP
#endif

// Truncated toward zero, then limited to 0..255.
constexpr int trunc_limit(long double v)
{
    const long t = static_cast<long>(v);   // toward zero
    return t < 0 ? 0 : t > 255 ? 255 : static_cast<int>(t);
}

// The mix of two samples, (a - 128) x 0.5 + (b - 128) x 0.5 + 128 in
// extended precision, truncated and limited.
constexpr uint8_t mix_formula(uint8_t a, uint8_t b)
{
    const long double v = static_cast<long double>(a - 128) * 0.5 + static_cast<long double>(b - 128) * 0.5 + 128.0;
    return static_cast<uint8_t>(trunc_limit(v));
}

// The same for every pair of bytes, worked out when the program is
// compiled: the effects that mix every sample several times read it here.
extern const uint8_t (&average_table)[256][256];

inline uint8_t average(uint8_t a, uint8_t b) { return average_table[a][b]; }
