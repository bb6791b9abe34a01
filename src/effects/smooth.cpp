#include "effects/sample_effects.h"

// A running first-order low-pass: each sample meets the one just written.
void smooth_samples(uint8_t* wave, unsigned length)
{
    for (unsigned i = 1; i < length; ++i) wave[i] = static_cast<uint8_t>((wave[i - 1] + wave[i]) / 2);
}
