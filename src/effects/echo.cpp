/*
 * Turns a time into a distance in samples, then lays one half-strength echo that far behind the
 * sound and lengthens the sample by it.
 */
#include "effects/sample_effects.h"

unsigned echo_delay(int hundredths, unsigned rate)
{
    // Left to right in extended precision with the double constant 0.01.
    long double d = static_cast<long double>(hundredths) * 0.01;
    d = d * static_cast<long double>(rate);
    return static_cast<uint16_t>(static_cast<long>(d));
}

EXTENDED_LOOP unsigned echo_samples(uint8_t* wave, const uint8_t* copy, unsigned length, unsigned delay,
                                    Progress progress)
{
    // The caller sees the unchanged length when the longer sample would not fit.
    if (length + delay >= 65535) return length;
    // The added tail starts at the zero line, so echoes past the old end build on silence.
    for (unsigned p = length; p < length + delay && p < 65530; ++p) wave[p] = 128;
    for (unsigned i = 0; i < length && i + delay < 65535; ++i) {
        // Read from the copy, not from wave, so an echo never echoes again.
        int u = copy[i];
        int v = wave[i + delay];
        if (u > 128) {
            v += static_cast<int>(static_cast<long double>(u - 128) * 0.5);   // toward zero
            if (v > 255) v = 255;
        } else if (u < 128) {
            v -= static_cast<int>(static_cast<long double>(128 - u) * 0.5);
            if (v < 0) v = 0;
        }
        wave[i + delay] = static_cast<uint8_t>(v);
        if (i % 50 == 0) report(progress, 0, i, length);
    }
    return length + delay;
}
