/*
 * Runs one effect in place on the shared sample store, picking the sample routine by which
 * description object it was given. Routines that can change the sample's size return a new count,
 * which becomes `length`; the others leave `length` alone. The caller handles all drawing.
 */
#include "effects/store_effects.h"

#include <cstring>

#include "core/state.h"
#include "effects/sample_effects.h"

namespace {
uint16_t new_length(unsigned samples) { return static_cast<uint16_t>(samples); }
}   // namespace

void apply_effect(const EffectDescription& effect, int value, Progress progress, int (*random)())
{
    // Descriptions are matched by address, not content, so a copy of one matches no branch and
    // nothing happens.
    const EffectDescription* e = &effect;
    if (e == &chorus_effect) {
        chorus_samples(smp_wave, temp_buffer_1, length, value, progress);
    } else if (e == &echo_effect) {
        // The copy comes first because echo_samples takes it as a second buffer beside the wave it
        // changes.
        std::memcpy(undo_wave, smp_wave, length);
        const unsigned delay = echo_delay(value, play_speed);
        length = new_length(echo_samples(smp_wave, undo_wave, length, delay, progress));
    } else if (e == &reverse_effect) {
        reverse_samples(smp_wave, length);
    } else if (e == &smooth_effect) {
        smooth_samples(smp_wave, length);
    } else if (e == &clipping_effect) {
        clip_samples(smp_wave, length, value);
    } else if (e == &amplitude_effect) {
        amplify_samples(smp_wave, length, value, progress);
    } else if (e == &compress_effect) {
        length = new_length(compress_samples(smp_wave, length, progress));
        wave_pos = 0;
    } else if (e == &expand_effect) {
        length = new_length(expand_samples(smp_wave, length, progress));
    } else if (e == &noise_effect) {
        noise_samples(smp_wave, length, random);
    } else if (e == &flange_effect) {
        length = new_length(flange_samples(smp_wave, temp_buffer_1, length, value, progress));
    } else if (e == &limiter_effect) {
        limit_samples(smp_wave, length, value, progress);
    } else if (e == &distortion_effect) {
        distort_samples(smp_wave, length, value);
    } else if (e == &fadeout_effect) {
        fade_samples(smp_wave, length, value, progress);
    } else if (e == &slewer_effect) {
        slew_samples(smp_wave, length, progress);
    }
}

// Tick 200 becomes -56 as a signed char, then wraps to 4,294,967,240 in a 32-bit unsigned.
unsigned noise_seed(uint8_t tick) { return static_cast<unsigned>(static_cast<int>(static_cast<signed char>(tick))); }
