// One generation of a patch: length and decays from the settings, then a
// per-sample loop of envelope step, patch formula, limiting and store.
#include "synth/engine/patch_engine.h"

#include "core/state/state.h"
#include "synth/engine/patch_state.h"

using namespace synth;

uint8_t clip_sample(float& value)
{
    if (value > 255.0f) value = 255.0f;
    if (value < 0.0f) value = 0.0f;
    return static_cast<uint8_t>(value);   // truncated toward zero
}

int progress_bar_right(uint16_t done, uint16_t total)
{
    return status_x + static_cast<int>(static_cast<int32_t>(done) * 100 / total);
}

void patch_setup()
{
    compute_decay();
    scale = 0.0f;
    decay_tests();
    horz = 0;
    orig_change_ptr = change_ptr;
    amp_level = 0.0f;
    // 120 samples per hundredth of a second, kept in 16 bits.
    length = static_cast<uint16_t>((play_speed / 100) * duration);
}

void patch_compute(const PatchHooks& hooks)
{
    ampsub1 = static_cast<float>(amp1);
    ampsub2 = static_cast<float>(amp2);
    ampsub3 = static_cast<float>(amp3);
    format = 0;
    envelope_start();
    x = 0.01f;

    for (horz = 0; horz < length;) {
        envelope_step();
        y = static_cast<float>(patch_value(hooks));
        smp_wave[horz] = clip_sample(y);
        ++horz;
        if (horz % 10 == 0 && hooks.progress) hooks.progress(horz);
        x = static_cast<float>(x + 0.0025);
    }
    change_ptr = orig_change_ptr;
}

void generate_patch(const PatchHooks& hooks)
{
    wave_pos = 0;
    patch_setup();
    patch_compute(hooks);
}
