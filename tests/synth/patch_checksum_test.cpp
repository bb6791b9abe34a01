#include <cstdint>
#include <vector>

#include "../support/bytes.h"
#include "engine_fixture.h"

using namespace synth;

// One checksum per patch type for the initial settings (order values 25, 75,
// 150, amplitudes 5, amp 10, duration 15, pattern 1), taken once after the
// waveforms were looked at, so that later changes to the engine that move a
// single sample are caught.
TEST_F(EngineTest, ChecksumPerPatchTypeForTheInitialSettings)
{
    const uint32_t expected[PATCH_TYPES] = {
        2391088566u, 146130391u, 3845248302u, 2815327383u, 4025538373u, 1769234229u,
        2178054780u, 200089115u, 3548438549u, 1481735981u, 694491518u,
    };
    for (int mode = 0; mode < PATCH_TYPES; ++mode) {
        enter_patch_state();
        y = 451.0f;
        FakeTicks::reset();
        math_mode = static_cast<signed char>(mode);
        generate_patch(FakeTicks::hooks());
        ASSERT_EQ(length, 1800);
        EXPECT_EQ(fnv1a(wave()), expected[mode]) << math_names[mode];
    }
}
