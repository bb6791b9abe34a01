// The sample arithmetic of every effect, on plain bytes: 128 is the zero
// line, results are truncated toward zero and limited to 0..255 where an
// effect says so. None of these touch the screen or the sample store; each
// effect's file (effect.h) applies its own to the store.
#pragma once
#include <cstddef>
#include <cstdint>

#include "effects/math/progress.h"
#include "effects/math/average.h"

// The delay in samples of `hundredths` of a second at `rate` samples a second.
unsigned echo_delay(int hundredths, unsigned rate);
// Adds `copy` (the sample before the effect) delayed by `delay` at half
// its deviation; returns the new length, or `length` when it would not fit.
unsigned echo_samples(uint8_t* wave, const uint8_t* copy, unsigned length, unsigned delay, Progress progress);

void reverse_samples(uint8_t* wave, unsigned length);
void smooth_samples(uint8_t* wave, unsigned length);
void clip_samples(uint8_t* wave, unsigned length, int level);
void amplify_samples(uint8_t* wave, unsigned length, int percent, Progress progress);
// Keeps every second sample of a sample longer than 1,300; returns the new length.
unsigned compress_samples(uint8_t* wave, unsigned length, Progress progress);
// Repeats every sample of a sample shorter than 32,767; returns the new length.
unsigned expand_samples(uint8_t* wave, unsigned length, Progress progress);
// `copy` is scratch of at least `length` bytes.
void chorus_samples(uint8_t* wave, uint8_t* copy, unsigned length, int level, Progress progress);

// `random` gives numbers 0 to 32,767.
void noise_samples(uint8_t* wave, unsigned length, int (*random)());
// `copy` is scratch of at least `length` bytes; returns the new length.
unsigned flange_samples(uint8_t* wave, uint8_t* copy, unsigned length, int amount, Progress progress);
void limit_samples(uint8_t* wave, unsigned length, int level, Progress progress);
void distort_samples(uint8_t* wave, unsigned length, int step);
// First faded position for a fade at `percent` of `length`.
unsigned fade_start(unsigned length, int percent);
void fade_samples(uint8_t* wave, unsigned length, int percent, Progress progress);
// 1 when a and b touch or lie on both sides of the zero line 128.
int zero_cross(int a, int b);
void slew_samples(uint8_t* wave, unsigned length, Progress progress);

// Lays `count` file bytes over the first samples (at most `length`), each
// sample the average of itself and its byte.
void mix_samples(uint8_t* wave, unsigned length, const uint8_t* bytes, std::size_t count);
