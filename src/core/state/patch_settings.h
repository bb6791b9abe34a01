// The patch settings: chosen in the patch editor (synth/) and kept for the
// whole run, like the effect parameters; reset_state() puts them back.
#pragma once

namespace synth {

extern int first, second, third;   // order values of the three partials
extern int amp;                    // volume divisor; the screen shows 51 - amp
extern int amp1, amp2, amp3;       // starting amplitudes of the partials
extern signed char math_mode;      // patch type, 0 to 10
extern int duration;               // hundredths of a second

// Puts the patch settings back to their values at program start.
void reset_patch_settings();

}   // namespace synth
