// Compress: every second sample kept, an octave up.
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

// Thins the sample in place, then the effect's entry stores the returned length and resets the
// position.
unsigned compress_samples(uint8_t* wave, unsigned length, Progress progress)
{
    if (length <= 1300) return length;
    unsigned k = 0;
    unsigned i = 0;
    do {
        // The write index never passes the read index, so no byte is overwritten before it is
        // read.
        wave[k] = wave[i];
        ++k;
        i += 2;
        if (i % 99 == 0) report(progress, 0, i, length);
    } while (i < length);
    // Odd lengths round up: 1,301 samples leave 651.
    return k;
}

namespace {
void compress(SampleStore& s, const EffectInput& in)
{
    s.length = static_cast<uint16_t>(compress_samples(s.wave, s.length, in.progress));
    s.wave_pos = 0;   // also when nothing was compressed
}
}   // namespace

extern constinit const Effect compress_effect{
    .name = "compress",
    .menu_text = "Compress",
    .menu = EffectMenu::fx,
    .resizes = true,
    .panel = wide_panel,
    .apply = compress,
};
