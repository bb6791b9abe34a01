// The mixer: a second file averaged into the sample, byte by byte. Its item is
// the edit menu's "Mix..", its command is its own (effects/mixer.cpp): the
// dialog is its box over the file chooser.
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"

// Each sample becomes the average of itself and the file byte laid over it;
// samples past the end of the file keep their values.
void mix_samples(uint8_t* wave, unsigned length, const uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count && i < length; ++i) wave[i] = average(bytes[i], wave[i]);
}

namespace {
void mixer(SampleStore& s, const EffectInput& in) { mix_samples(s.wave, s.length, in.bytes, in.count); }
}   // namespace

extern constinit const Effect mixer_effect{
    .name = "mix",
    .menu = EffectMenu::edit,
    .unit = "the file to mix in",
    .dialog = {230, 350, "Pick file to mix", 0, 0, 0},
    .snapshot = true,
    .takes_file = true,
    .apply = mixer,
};
