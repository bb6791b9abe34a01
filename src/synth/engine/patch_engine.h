// The patch engine: computes a new sample into smp_wave from the patch
// settings and the selected envelope. It draws nothing itself; what it needs
// from outside (progress report, the timer tick byte and the millisecond
// pause of the tick-byte patch, math_mode 9) comes in through PatchHooks.
#pragma once
#include <cstdint>

struct PatchHooks {
    void (*progress)(uint16_t done) = nullptr;   // after every 10th sample
    signed char (*tick_byte)() = nullptr;        // low byte of the tick count (math_mode 9)
    void (*pause_ms)() = nullptr;                // a 1 ms pause (math_mode 9)
};

// Base decay and the six ordering tests of the decay factors.
void compute_decay();
void decay_tests();

// Envelope of a generation: start before sample 0, step before every sample.
void envelope_start();
void envelope_step();

// The patch formula of math_mode for the current sample: returns the value
// 128 + amp_level * S and updates the amplitudes, scale and x for the next one.
double patch_value(const PatchHooks& hooks);

// Clips y in place to 0..255 and returns the byte it stores as.
uint8_t clip_sample(float& value);

// Right edge of the progress bar after `done` samples of `total`.
int progress_bar_right(uint16_t done, uint16_t total);

// The generation, in two halves so that the screen can draw its meter and
// progress box between them: patch_setup computes the decays and length,
// patch_compute writes the samples.
void patch_setup();
void patch_compute(const PatchHooks& hooks);
// Both halves, with wave_pos reset: the whole generation without a screen.
void generate_patch(const PatchHooks& hooks);
