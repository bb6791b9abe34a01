#include "effects/sample_effects.h"

// Mixes the sample with a copy of itself played slightly faster: one part
// fast copy to three parts of the sample as it was. Five passes, one bar
// each; the second pass averages each sample with itself and so changes
// nothing, but it runs all the same.
void chorus_samples(uint8_t* wave, uint8_t* copy, unsigned length, int level, Progress progress)
{
    for (unsigned i = 0; i < length; ++i) {
        copy[i] = wave[i];
        if (i % 100 == 0)
            report(progress, 0, i, length);
    }

    const unsigned every = static_cast<unsigned>(101 - level);
    for (unsigned i = 0; i < length; ++i) {
        wave[i] = average(wave[i], copy[i]);
        if (i % every == 0)
            ++i;
        if (i % 50 == 0)
            report(progress, 1, i, length);
    }

    // The fast copy: one source sample skipped every 100 - level samples.
    const unsigned skip = static_cast<unsigned>(100 - level);
    unsigned k = 0;
    for (unsigned i = 0; i < length; ++i) {
        wave[k] = average(wave[i], copy[i]);
        if (i % skip == 0)
            ++i;
        ++k;
        if (i % 50 == 0)
            report(progress, 2, i, length);
    }

    for (int row = 3; row <= 4; ++row) {
        for (unsigned i = 0; i < length; ++i) {
            wave[i] = average(wave[i], copy[i]);
            if (i % 50 == 0)
                report(progress, row, i, length);
        }
    }
}
