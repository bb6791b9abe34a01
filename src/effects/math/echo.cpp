// Echo: one delayed copy of the sample at half its deviation; the sample grows by the delay.
#include <cstring>

#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

unsigned echo_delay(int hundredths, unsigned rate)
{
    // Left to right in extended precision with the double constant 0.01.
    long double d = static_cast<long double>(hundredths) * 0.01;
    d = d * static_cast<long double>(rate);
    return static_cast<uint16_t>(static_cast<long>(d));
}

EXTENDED_LOOP unsigned echo_samples(uint8_t* wave, const uint8_t* copy, unsigned length, unsigned delay,
                                    Progress progress)
{
    if (length + delay >= 65535) return length;
    for (unsigned p = length; p < length + delay && p < 65530; ++p) wave[p] = 128;
    for (unsigned i = 0; i < length && i + delay < 65535; ++i) {
        int u = copy[i];
        int v = wave[i + delay];
        if (u > 128) {
            v += static_cast<int>(static_cast<long double>(u - 128) * 0.5);   // toward zero
            if (v > 255) v = 255;
        } else if (u < 128) {
            v -= static_cast<int>(static_cast<long double>(128 - u) * 0.5);
            if (v < 0) v = 0;
        }
        wave[i + delay] = static_cast<uint8_t>(v);
        if (i % 50 == 0) report(progress, 0, i, length);
    }
    return length + delay;
}

namespace {
int echo_time;

// The command copies the sample before its dialog too, so that the copy
// is there even after QUIT; the work takes it again from the same sample.
void echo(SampleStore& s, const EffectInput& in)
{
    std::memcpy(s.copy, s.wave, s.length);
    s.length = static_cast<uint16_t>(echo_samples(s.wave, s.copy, s.length, echo_delay(in.value, s.rate), in.progress));
}
}   // namespace

extern constinit const Effect echo_effect{
    .name = "echo",
    .menu_text = "Echo...",
    .menu = EffectMenu::fx,
    .unit = "delay, hundredths of a second",
    .value = &echo_time,
    .dialog = {200, 350, "Seconds x .01", 1, 200, 10},
    .copies_first = true,
    .clear_first = {205, 340, 416, 385},
    .snapshot = true,
    .resizes = true,
    .panel = narrow_panel,
    .apply = echo,
};
