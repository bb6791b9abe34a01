// Chorus: the sample mixed with a copy of itself played slightly faster.
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

namespace {
// Follows a position modulo `period` as the position steps on by one.
struct Phase {
    unsigned period;
    unsigned value = 0;
    void step()
    {
        if (++value == period) value = 0;
    }
};
}   // namespace

// Mixes the sample with a copy of itself played slightly faster: one part
// fast copy to three parts of the sample as it was. Five passes, one bar
// each; the second pass averages each sample with itself and so changes
// nothing, but it runs all the same.
void chorus_samples(uint8_t* wave, uint8_t* copy, unsigned length, int level, Progress progress)
{
    for (unsigned i = 0; i < length; ++i) {
        copy[i] = wave[i];
        if (i % 100 == 0) report(progress, 0, i, length);
    }

    // One position passed over wherever it is a multiple of 101 - level.
    Phase every{static_cast<unsigned>(101 - level)};
    for (unsigned i = 0; i < length; ++i, every.step()) {
        wave[i] = average(wave[i], copy[i]);
        if (every.value == 0) {
            ++i;
            every.step();
        }
        if (i % 50 == 0) report(progress, 1, i, length);
    }

    // The fast copy: one source sample skipped wherever the position is a
    // multiple of 100 - level (with 1, every second sample).
    Phase skip{static_cast<unsigned>(100 - level)};
    unsigned k = 0;
    for (unsigned i = 0; i < length; ++i, skip.step()) {
        wave[k] = average(wave[i], copy[i]);
        if (skip.value == 0) {
            ++i;
            skip.step();
        }
        ++k;
        if (i % 50 == 0) report(progress, 2, i, length);
    }

    for (int row = 3; row <= 4; ++row) {
        for (unsigned i = 0; i < length; ++i) {
            wave[i] = average(wave[i], copy[i]);
            if (i % 50 == 0) report(progress, row, i, length);
        }
    }
}

namespace {
int chorus_level;

// Its panel has a row for each of its five passes.
void chorus(SampleStore& s, const EffectInput& in)
{
    chorus_samples(s.wave, s.scratch, s.length, in.value, in.progress);
}
}   // namespace

extern constinit const Effect chorus_effect{
    .name = "chorus",
    .menu_text = "Chorus...",
    .menu = EffectMenu::fx,
    .unit = "fast copy skips 1 sample in 100-N",
    .value = &chorus_level,
    .dialog = {200, 350, "Level:", 1, 99, 25},
    .snapshot = true,
    .panel = {250, 350, 5, 251},
    .apply = chorus,
};
