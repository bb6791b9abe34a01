// Reverse: the sample back to front.
#include <utility>

#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

// Swaps samples inward from both ends, in place.
void reverse_samples(uint8_t* wave, unsigned length)
{
    // Length 5 swaps 0 with 4 and 1 with 3, leaving the middle; lengths 0 and 1 swap nothing.
    for (unsigned s = 0; s < length / 2; ++s) std::swap(wave[s], wave[length - 1 - s]);
}

namespace {
void reverse(SampleStore& s, const EffectInput&) { reverse_samples(s.wave, s.length); }
}   // namespace

extern constinit const Effect reverse_effect{
    .name = "reverse",
    .menu_text = "Reverse",
    .menu = EffectMenu::fx,
    .apply = reverse,
};
