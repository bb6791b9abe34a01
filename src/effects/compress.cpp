/*
 * Keeps the even positions, packed toward the front in place: 1,301 samples become 651, while
 * 1,300 stay untouched.
 */
#include "effects/sample_effects.h"

unsigned compress_samples(uint8_t* wave, unsigned length, Progress progress)
{
    if (length <= 1300) return length;
    unsigned k = 0;
    unsigned i = 0;
    do {
        wave[k] = wave[i];
        ++k;
        i += 2;
        if (i % 99 == 0) report(progress, 0, i, length);
    } while (i < length);
    return k;
}
