// The frame every effect command runs its arithmetic in: the wave is
// erased, the undo snapshot taken and the progress panel shown; after the
// arithmetic the panel goes and the wave is drawn again.
#pragma once

#include "effects/progress_box.h"

struct EffectFrame {
    bool snapshot;         // the effect can be undone: revert_wave() first
    bool resizes;          // the length may change: status texts, position bar
                           // and sample meter are erased and drawn again
    ProgressPanel panel;   // {} for none
};

// Runs `work` (the arithmetic on the sample store) inside `frame`.
void run_effect(const EffectFrame& frame, void (*work)());
