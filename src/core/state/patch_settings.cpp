/*
 * Holds the patch settings and fills them from one function, run by a static object before main
 * and again on a reset.
 */
#include "core/state/patch_settings.h"

namespace synth {

int first, second, third;
int amp;
int amp1, amp2, amp3;
signed char math_mode;
int duration;

void reset_patch_settings()
{
    first = 25;
    second = 75;
    third = 150;
    amp = 10;
    amp1 = amp2 = amp3 = 5;
    math_mode = 3;
    duration = 15;
}

namespace {
struct InitialSettings {
    InitialSettings() { reset_patch_settings(); }
} initial_settings;
}   // namespace

}   // namespace synth
