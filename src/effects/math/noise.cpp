// Noise: small random steps at random intervals.
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

// Small random steps (-2 to 2) at random intervals (0 to 10 samples; a
// step of 0 treats the same sample again). The last 12 samples are left.
void noise_samples(uint8_t* wave, unsigned length, int (*random)())
{
    const long end = static_cast<long>(length) - 12;
    long i = 0;
    while (i < end) {
        int v = wave[i] + random() % 5 - 2;
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        wave[i] = static_cast<uint8_t>(v);
        i += random() % 11;
    }
}

namespace {
void noise(SampleStore& s, const EffectInput& in) { noise_samples(s.wave, s.length, in.random); }
}   // namespace

extern constinit const Effect noise_effect{
    .name = "noise",
    .menu_text = "Noise",
    .menu = EffectMenu::more_fx,
    .waits = true,
    .snapshot = true,
    .seeded = true,
    .apply = noise,
};
