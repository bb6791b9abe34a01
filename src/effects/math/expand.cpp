// Expand: every sample twice, an octave down.
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

// Works downward so that no sample is overwritten before it is copied.
unsigned expand_samples(uint8_t* wave, unsigned length, Progress progress)
{
    if (length >= 32767) return length;
    const unsigned n = length;
    for (unsigned k = n; k-- > 0;) {
        wave[2 * k + 1] = wave[k];
        wave[2 * k] = wave[k];
        if (k % 100 == 0) report(progress, 0, 2 * n - k, 2 * n);
    }
    return 2 * n;
}

namespace {
void expand(SampleStore& s, const EffectInput& in)
{
    s.length = static_cast<uint16_t>(expand_samples(s.wave, s.length, in.progress));
}
}   // namespace

extern constinit const Effect expand_effect{
    .name = "expand",
    .menu_text = "Expand",
    .menu = EffectMenu::fx,
    .resizes = true,
    .panel = wide_panel,
    .apply = expand,
};
