// Slewer: the level of each half-wave rippled by a sine.
#include <cmath>

#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

int zero_cross(int a, int b)
{
    if (a >= 128 && b <= 128) return 1;
    if (a <= 128 && b >= 128) return 1;
    return 0;
}

// Ripples each half-wave by two periods of a +-20 % sine. A span runs from
// one zero crossing to the next; the angle runs on across spans and is
// kept in single precision, as is the step.
EXTENDED_LOOP void slew_samples(uint8_t* wave, unsigned length, Progress progress)
{
    float angle = 3.141f;
    unsigned start = 0;   // 0: no span has begun
    unsigned i = 0;
    while (i + 1 < length) {
        if (start == 0 && zero_cross(wave[i], wave[i + 1])) {
            start = i;
            ++i;
        }
        // The byte after the sample is not looked at.
        if (start != 0 && i + 1 < length && zero_cross(wave[i], wave[i + 1])) {
            const unsigned end = i;
            const unsigned half = (end - start) / 2;
            if (half >= 3) {
                const float step = static_cast<float>(6.282 / static_cast<long double>(half));
                for (unsigned j = start; j < end; ++j) {
                    const long double sine = std::sin(static_cast<double>(angle));
                    const float g = static_cast<float>(sine / 5.0);
                    angle = static_cast<float>(static_cast<long double>(angle) + step);
                    const long double gain = static_cast<long double>(g) + 1.0;
                    long double v = static_cast<long double>(wave[j] - 128) * gain + 128.0;
                    wave[j] = static_cast<uint8_t>(trunc_limit(v));
                }
            }
            start = end;
            ++i;
        }
        if (i % 100 == 0) report(progress, 0, i, length);
        ++i;
    }
}

namespace {
// tester: the Slewer's work, under the name the program has always given it.
void tester(SampleStore& s, const EffectInput& in) { slew_samples(s.wave, s.length, in.progress); }
}   // namespace

extern constinit const Effect slewer_effect{
    .name = "slewer",
    .menu_text = "Slewer...",
    .menu = EffectMenu::more_fx,
    .snapshot = true,
    .panel = narrow_panel,
    .apply = tester,
};
