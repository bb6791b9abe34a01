#include "effects/sample_effects.h"

// Each sample becomes the average of itself and the file byte laid over it;
// samples past the end of the file keep their values.
void mix_samples(uint8_t* wave, unsigned length, const uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count && i < length; ++i) wave[i] = average(bytes[i], wave[i]);
}
