/*
 * Holds each sample within level of the zero line: level 64 limits values to 64 through 192.
 */
#include "effects/sample_effects.h"

void clip_samples(uint8_t* wave, unsigned length, int level)
{
    const int top = 128 + level;
    const int bottom = 128 - level;
    for (unsigned i = 0; i < length; ++i) {
        if (wave[i] > top)
            wave[i] = static_cast<uint8_t>(top);
        else if (wave[i] < bottom)
            wave[i] = static_cast<uint8_t>(bottom);
    }
}
