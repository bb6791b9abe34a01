// A sample store and fresh patch settings for engine tests that run
// without a machine.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/state/state.h"
#include "synth/engine/patch_engine.h"
#include "synth/engine/patch_state.h"

// A tick byte that changes every 54 pauses of 1 ms, as the BIOS count does
// about every 55 ms, so that the Noise patch is repeatable in tests.
struct FakeTicks {
    static inline unsigned pauses = 0;
    static inline unsigned reads = 0;
    static signed char tick()
    {
        ++reads;
        return static_cast<signed char>(pauses / 54 + 3);
    }
    static void pause() { ++pauses; }
    static void reset() { pauses = reads = 0; }
    static PatchHooks hooks()
    {
        PatchHooks h;
        h.tick_byte = tick;
        h.pause_ms = pause;
        return h;
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_state();
        synth::reset_patch_settings();
        synth::enter_patch_state();
        smp_wave = store.data();
        // A fresh screen leaves its preview's last pen row in y.
        synth::y = 451.0f;
        FakeTicks::reset();
    }
    void TearDown() override { smp_wave = nullptr; }

    std::vector<uint8_t> wave() const { return {store.begin(), store.begin() + length}; }

    std::vector<uint8_t> store = std::vector<uint8_t>(BLOCK_SIZE, 0xAA);
};
