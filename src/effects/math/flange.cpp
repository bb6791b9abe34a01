// Flange: the sample mixed with a copy of itself resampled slightly faster or slower.
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

// Mixes the sample with a copy resampled one sample in m = 100 - |amount|
// faster (amount > 0: one skipped) or slower (amount < 0: one repeated).
// Only the first `length` samples of the copy are kept.
unsigned flange_samples(uint8_t* wave, uint8_t* copy, unsigned length, int amount, Progress progress)
{
    if (amount == 0) return length;
    const unsigned m = static_cast<unsigned>(100 - (amount < 0 ? -amount : amount));
    for (unsigned k = 0; k < length; ++k) copy[k] = 128;

    unsigned j = 0;
    for (unsigned i = 0; i < length; ++i) {
        if (j < length) copy[j] = wave[i];
        ++j;
        if (i % m == 0) {
            if (amount > 0) {
                ++i;
            } else {
                if (j < length) copy[j] = wave[i];
                ++j;
            }
        }
    }
    if (amount > 0) length = j;

    for (unsigned k = 0; k < length; ++k) {
        wave[k] = average(wave[k], copy[k]);
        if (k % 100 == 0) report(progress, 0, k, length);
    }
    return length;
}

namespace {
int flange_amount;

void flange(SampleStore& s, const EffectInput& in)
{
    s.length = static_cast<uint16_t>(flange_samples(s.wave, s.scratch, s.length, in.value, in.progress));
}
}   // namespace

extern constinit const Effect flange_effect{
    .name = "flange",
    .menu_text = "Flange...",
    .menu = EffectMenu::more_fx,
    .unit = "copy skips (+)/repeats (-) 1 in 100-|N|",
    .value = &flange_amount,
    .dialog = {205, 350, "Flange amount:", -99, 99, 25},
    .waits = true,
    .zero_is_nothing = true,
    .snapshot = true,
    .resizes = true,
    .panel = wide_panel,
    .clear_last = {250, 350, 405, 375},
    .apply = flange,
};
