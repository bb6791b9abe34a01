// Shared set-up of the screen tests: a switched-on machine, the program
// state reset, the blocks the drawing reads.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../support/scripted_program.h"
#include "../support/screen_pixels.h"
#include "core/state/state.h"
#include "machine/graphics/graphics.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"

// A machine with the program state of a fresh run and the two blocks the
// screen code reads (the sample and the pointer's save-under).
class ScreenTest : public ::testing::Test {
protected:
    std::vector<uint8_t> wave_block = std::vector<uint8_t>(BLOCK_SIZE, 128);
    std::vector<uint8_t> pointer_block;
    ScriptHost host{test_config()};   // last: switched off before the blocks go

    void SetUp() override
    {
        reset_state();
        gfx::init_graph();
        smp_wave = wave_block.data();
        pointer_block.resize(gfx::image_size(0, 0, 21, 8));
        save_pic = pointer_block.data();
        std::strcpy(title, "ZEB sample editor - test title");
    }

    void TearDown() override
    {
        smp_wave = nullptr;
        save_pic = nullptr;
    }
};
