// Limiter: the quiet parts of the sample halved.
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

// Halves the quiet samples, those less than `level` from the zero line.
EXTENDED_LOOP void limit_samples(uint8_t* wave, unsigned length, int level, Progress progress)
{
    for (unsigned i = 0; i < length; ++i) {
        const int s = wave[i] - 128;
        if (-level < s && s < level) {
            const int half = static_cast<int>(static_cast<long double>(s) * 0.5);   // toward zero
            wave[i] = static_cast<uint8_t>(half + 128);
        }
        if (i % 100 == 0) report(progress, 0, i, length);
    }
}

namespace {
int limit_level;

void limiter(SampleStore& s, const EffectInput& in) { limit_samples(s.wave, s.length, in.value, in.progress); }
}   // namespace

extern constinit const Effect limiter_effect{
    .name = "limiter",
    .menu_text = "Limiter...",
    .menu = EffectMenu::more_fx,
    .unit = "halve below N steps from the zero line",
    .value = &limit_level,
    .dialog = {205, 350, "Limit:", 1, 127, 15},
    .waits = true,
    .snapshot = true,
    .panel = wide_panel,
    .apply = limiter,
};
