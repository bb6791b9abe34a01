// Fade out: the end of the sample faded linearly toward silence.
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

unsigned fade_start(unsigned length, int percent)
{
    long double at = static_cast<long double>(length) * (static_cast<long double>(percent) / 100.0);
    return static_cast<uint16_t>(static_cast<long>(at));
}

// A linear fade from `percent` of the length to the end; the gain and its
// step are kept in single precision.
EXTENDED_LOOP void fade_samples(uint8_t* wave, unsigned length, int percent, Progress progress)
{
    const unsigned start = fade_start(length, percent);
    if (start >= length) return;
    const float step = static_cast<float>(1.0 / static_cast<long double>(length - start));
    float gain = 1.0f;
    for (unsigned i = start; i < length; ++i) {
        long double v = static_cast<long double>(wave[i] - 128) * gain + 128.0;
        wave[i] = static_cast<uint8_t>(trunc_limit(v));
        gain = static_cast<float>(static_cast<long double>(gain) - step);
        if (i % 100 == 0) report(progress, 0, i, length);
    }
}

namespace {
int fade_point;

void fade_out(SampleStore& s, const EffectInput& in) { fade_samples(s.wave, s.length, in.value, in.progress); }
}   // namespace

extern constinit const Effect fadeout_effect{
    .name = "fadeout",
    .menu_text = "Fade Out...",
    .menu = EffectMenu::more_fx,
    .unit = "fade start, % of the length",
    .value = &fade_point,
    .dialog = {205, 350, "Fade at:", 0, 100, 75},
    .snapshot = true,
    .panel = narrow_panel,
    .apply = fade_out,
};
