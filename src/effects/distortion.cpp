#include <utility>

#include "effects/sample_effects.h"

// Exchanges the first and last sample of every whole block of `step`.
void distort_samples(uint8_t* wave, unsigned length, int step)
{
    const unsigned d = static_cast<unsigned>(step);
    for (unsigned i = 0; i + d - 1 < length; i += d) std::swap(wave[i], wave[i + d - 1]);
}
