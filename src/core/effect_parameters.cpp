/*
 * Holds the current setting of eight effects, each started from the initial value in its effect's
 * dialog description.
 */
#include "core/effect_parameters.h"

#include "effects/effect_descriptions.h"

int echo_time;
int clip_level;
int amplify_level;
int chorus_level;
int distort_step;
int flange_amount;
int limit_level;
int fade_point;

void reset_effect_parameters()
{
    echo_time = echo_effect.dialog.initial;
    clip_level = clipping_effect.dialog.initial;
    amplify_level = amplitude_effect.dialog.initial;
    chorus_level = chorus_effect.dialog.initial;
    distort_step = distortion_effect.dialog.initial;
    flange_amount = flange_effect.dialog.initial;
    limit_level = limiter_effect.dialog.initial;
    fade_point = fadeout_effect.dialog.initial;
}

namespace {
struct InitialValues {
    // Runs during static initialisation, so the descriptions must already hold their values by
    // then.
    InitialValues() { reset_effect_parameters(); }
} initial_values;
}   // namespace
