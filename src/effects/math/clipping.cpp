// Clipping: the sample held within the level of the zero line.
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

// Holds the stored sample within two bounds in place, its length unchanged; the effect's entry
// passes the dialog's value down as the level.
void clip_samples(uint8_t* wave, unsigned length, int level)
{
    // Level 64 gives bounds 192 and 64, so 200 becomes 192 and 30 becomes 64; the dialog's 1 to
    // 127 keeps both within a byte.
    const int top = 128 + level;
    const int bottom = 128 - level;
    for (unsigned i = 0; i < length; ++i) {
        if (wave[i] > top)
            wave[i] = static_cast<uint8_t>(top);
        else if (wave[i] < bottom)
            wave[i] = static_cast<uint8_t>(bottom);
    }
}

namespace {
int clip_level;

void clipping(SampleStore& s, const EffectInput& in) { clip_samples(s.wave, s.length, in.value); }
}   // namespace

extern constinit const Effect clipping_effect{
    .name = "clipping",
    .menu_text = "Clipping...",
    .menu = EffectMenu::fx,
    .unit = "limit, steps from the zero line",
    .value = &clip_level,
    .dialog = {200, 350, "Clip Level:", 1, 127, 64},
    .snapshot = true,
    .apply = clipping,
};
