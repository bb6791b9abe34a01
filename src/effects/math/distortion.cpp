// Distortion: the sample scrambled in blocks.
#include <utility>

#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

// Exchanges the first and last sample of every whole block of `step`.
void distort_samples(uint8_t* wave, unsigned length, int step)
{
    const unsigned d = static_cast<unsigned>(step);
    for (unsigned i = 0; i + d - 1 < length; i += d) std::swap(wave[i], wave[i + d - 1]);
}

namespace {
int distort_step;

void distort(SampleStore& s, const EffectInput& in) { distort_samples(s.wave, s.length, in.value); }
}   // namespace

extern constinit const Effect distortion_effect{
    .name = "distortion",
    .menu_text = "Distortion...",
    .menu = EffectMenu::more_fx,
    .unit = "block length, samples",
    .value = &distort_step,
    .dialog = {205, 350, "Distortion:", 2, 200, 3},
    .snapshot = true,
    .apply = distort,
};
