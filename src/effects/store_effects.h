// Each effect of the two effect menus on the sample store (core/state.h):
// what its menu command does to the store between erasing and redrawing
// the wave, without the screen. The editor's commands and zebfx both call
// it, so that the two give the same bytes, lengths and state.
#pragma once
#include <cstdint>

#include "effects/effect_descriptions.h"
#include "effects/progress.h"

// Applies `effect` with `value` (the value its dialog gave; unused by the
// effects that ask for none) to `length` samples of `smp_wave`, and sets
// `length` and `wave_pos` as its command does. Echo copies the sample to
// `undo_wave` first, Chorus and Flange use `temp_buffer_1` as scratch.
// Noise draws from `random` (0 to 32,767), which the caller has seeded.
void apply_effect(const EffectDescription& effect, int value, Progress progress, int (*random)());

// The seed of Noise's generator: the low byte of the BIOS tick count,
// taken as signed.
unsigned noise_seed(uint8_t tick);
