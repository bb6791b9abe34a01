// The command line of zebfx, read into what a run is to do.
#pragma once
#include <string>
#include <vector>

#include "zebfx/effect_steps.h"
#include "zebfx/patch_request.h"

struct Job {
    enum Mode { effects, make_patch, help, version, list };
    Mode mode = effects;
    std::string in, out;
    std::vector<EffectStep> steps;
    PatchRequest patch{};
    bool amiga = false;    // raw input holds signed samples
    bool seeded = false;   // --seed given
    unsigned seed = 0;     // the tick byte, 0 to 255
};

// Throws FxError (usage) with what is wrong: an unknown effect, setting
// or option (with the nearest name), a value out of range (with the
// range), a missing IN or OUT.
Job read_command_line(int argc, char** argv);
