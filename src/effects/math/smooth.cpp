// Smooth: a running first-order low-pass.
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

// A running first-order low-pass: each sample meets the one just written.
void smooth_samples(uint8_t* wave, unsigned length)
{
    for (unsigned i = 1; i < length; ++i) wave[i] = static_cast<uint8_t>((wave[i - 1] + wave[i]) / 2);
}

namespace {
void smooth(SampleStore& s, const EffectInput&) { smooth_samples(s.wave, s.length); }
}   // namespace

extern constinit const Effect smooth_effect{
    .name = "smooth",
    .menu_text = "Smooth",
    .menu = EffectMenu::fx,
    .apply = smooth,
};
