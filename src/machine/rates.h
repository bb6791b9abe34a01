// The machine's two rates, written once: the timer chip's input clock,
// which is the timeline's unit, and the sound card's frame rate.
#pragma once
#include <cstdint>

namespace rates {
inline constexpr uint64_t kTimerHz = 1193182;   // timer input cycles a second
inline constexpr int kSoundHz = 48000;          // sound card frames a second

// Whole frames in `cycles` (rounded down) and the cycle of a frame's start.
inline constexpr uint64_t frames_in(uint64_t cycles) { return cycles * kSoundHz / kTimerHz; }
inline constexpr uint64_t cycles_of(uint64_t frames) { return frames * kTimerHz / kSoundHz; }
}   // namespace rates
