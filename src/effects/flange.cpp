#include "effects/sample_effects.h"

// Mixes the sample with a copy resampled one sample in m = 100 - |amount|
// faster (amount > 0: one skipped) or slower (amount < 0: one repeated).
// Only the first `length` samples of the copy are kept.
unsigned flange_samples(uint8_t* wave, uint8_t* copy, unsigned length, int amount, Progress progress)
{
    if (amount == 0) return length;
    const unsigned m = static_cast<unsigned>(100 - (amount < 0 ? -amount : amount));
    for (unsigned k = 0; k < length; ++k) copy[k] = 128;

    unsigned j = 0;
    for (unsigned i = 0; i < length; ++i) {
        if (j < length) copy[j] = wave[i];
        ++j;
        if (i % m == 0) {
            if (amount > 0) {
                ++i;
            } else {
                if (j < length) copy[j] = wave[i];
                ++j;
            }
        }
    }
    if (amount > 0) length = j;

    for (unsigned k = 0; k < length; ++k) {
        wave[k] = average(wave[k], copy[k]);
        if (k % 100 == 0) report(progress, 0, k, length);
    }
    return length;
}
