#include "core/effect_parameters.h"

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
    echo_time = 10;
    clip_level = 64;
    amplify_level = 10;
    chorus_level = 25;
    distort_step = 3;
    flange_amount = 25;
    limit_level = 15;
    fade_point = 75;
}

namespace {
struct InitialValues {
    InitialValues() { reset_effect_parameters(); }
} initial_values;
}   // namespace
