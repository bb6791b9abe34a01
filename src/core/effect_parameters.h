// The persistent parameter of each effect, changed only by its dialog and
// remembered for the run.
#pragma once

extern int echo_time;
extern int clip_level;
extern int amplify_level;
extern int chorus_level;
extern int distort_step;
extern int flange_amount;
extern int limit_level;
extern int fade_point;

// Puts every parameter back to its initial value (a fresh run).
void reset_effect_parameters();
