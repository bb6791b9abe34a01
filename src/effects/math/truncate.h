// Truncation toward zero and limiting of extended-precision results.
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
