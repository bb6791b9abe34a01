#include "effects/sample_effects.h"

// Halves the quiet samples, those less than `level` from the zero line.
EXTENDED_LOOP void limit_samples(uint8_t* wave, unsigned length, int level, Progress progress)
{
    for (unsigned i = 0; i < length; ++i) {
        const int s = wave[i] - 128;
        if (-level < s && s < level) {
            const int half = static_cast<int>(static_cast<long double>(s) * 0.5);   // toward zero
            wave[i] = static_cast<uint8_t>(half + 128);
        }
        if (i % 100 == 0) report(progress, 0, i, length);
    }
}
