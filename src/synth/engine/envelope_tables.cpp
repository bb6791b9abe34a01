// The constant data of the five preset envelopes and the default user pattern.
#include <algorithm>
#include <iterator>

#include "synth/engine/envelope_tables.h"
#include "synth/engine/patch_state.h"

using namespace synth;

namespace {

// Each row holds nine boundaries, so pattern n starts at index (n - 1) * 9 and a segment runs from
// entry k to entry k + 1. The nine entries after the fifth row are zero.
const int preset_change_at[54] = {
    0, 5,  20, 30,  70,  100, 100, 100, 100,   // 1
    0, 10, 90, 100, 0,   0,   0,   0,   100,   // 2
    0, 12, 25, 37,  50,  62,  75,  87,  100,   // 3
    0, 10, 20, 100, 100, 100, 100, 100, 100,   // 4
    0, 30, 80, 100, 100, 100, 100, 100, 100,   // 5
};

// Entry k is the change spread over the segment from boundary k to k + 1. Pattern 1 rises 150 by 5
// percent, holds to 20, drops 40 by 30, holds to 70, then drops 100.
const int preset_level[53] = {
    150, 0,    -40,  0,    -100, 0,    0,   0,    0,    // 1
    100, 0,    -100, 0,    0,    0,    0,   0,    0,    // 2
    100, -100, 100,  -100, 100,  -100, 100, -100, 0,    // 3
    100, -20,  -80,  0,    0,    0,    0,   0,    80,   // 4
    100, 0,    0,    0,    0,    0,    0,   0,    0,    // 5
};

}   // namespace

void set_envelope_tables()
{
    std::copy(std::begin(preset_change_at), std::end(preset_change_at), change_at);
    std::copy(std::begin(preset_level), std::end(preset_level), level);

    for (int k = 0; k <= 100; ++k) change_prog[k] = k;
    // Default user pattern: hold at 50, swell to 74, back to 50, fall to 2.
    level_prog[0] = 50;
    for (int k = 1; k <= 25; ++k) level_prog[k] = 0;
    for (int k = 26; k <= 49; ++k) level_prog[k] = 1;
    level_prog[50] = 0;
    for (int k = 51; k <= 74; ++k) level_prog[k] = -1;
    level_prog[75] = 0;
    for (int k = 76; k <= 99; ++k) level_prog[k] = -2;
    // Heights are derived data: user_heights_from_levels rebuilds them from level_prog when
    // drawing starts.
    std::fill(std::begin(prog_env), std::end(prog_env), 0);
}
