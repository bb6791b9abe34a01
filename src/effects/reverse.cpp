/*
 * Swaps samples from both ends inward; an odd middle one stays.
 */
#include <utility>

#include "effects/sample_effects.h"

void reverse_samples(uint8_t* wave, unsigned length)
{
    for (unsigned s = 0; s < length / 2; ++s) std::swap(wave[s], wave[length - 1 - s]);
}
