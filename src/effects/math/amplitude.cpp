// Amplitude: the sample louder or quieter by a percentage; it takes no undo snapshot.
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

// Gain 1 + percent / 100 (0.10 to 1.90), in extended precision.
EXTENDED_LOOP void amplify_samples(uint8_t* wave, unsigned length, int percent, Progress progress)
{
    const long double gain = static_cast<long double>(percent) / 100.0 + 1.0;
    for (unsigned i = 0; i < length; ++i) {
        long double v = static_cast<long double>(wave[i] - 128) * gain + 128.0;
        wave[i] = static_cast<uint8_t>(trunc_limit(v));
        if (i % 100 == 0) report(progress, 0, i, length);
    }
}

namespace {
int amplify_level;

void amplitude(SampleStore& s, const EffectInput& in) { amplify_samples(s.wave, s.length, in.value, in.progress); }
}   // namespace

extern constinit const Effect amplitude_effect{
    .name = "amplitude",
    .menu_text = "Amplitude...",
    .menu = EffectMenu::fx,
    .unit = "level change, % (10: x1.10)",
    .value = &amplify_level,
    .dialog = {200, 350, "Amplification:", -90, 90, 10},
    .panel = narrow_panel,
    .apply = amplitude,
};
