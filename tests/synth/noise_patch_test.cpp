/*
 * Checks how the Noise patch uses its hooks: the functions here return a preset tick byte and log
 * their calls, and the tests examine that log and the finished wave.
 */
#include <vector>

#include "engine_fixture.h"

using namespace synth;

namespace {
signed char tick_value = 0;
unsigned tick_reads = 0, pauses = 0;
std::vector<int> calls;   // 1 for a tick read, 2 for a pause
signed char fixed_tick()
{
    ++tick_reads;
    calls.push_back(1);
    return tick_value;
}
void count_pause()
{
    ++pauses;
    calls.push_back(2);
}

// Clears the counts and the log but leaves tick_value as the test set it.
PatchHooks counting()
{
    tick_reads = pauses = 0;
    calls.clear();
    PatchHooks h;
    h.tick_byte = fixed_tick;
    h.pause_ms = count_pause;
    return h;
}
}   // namespace

TEST_F(EngineTest, NoiseReadsTheTickBeforeEachTermAndPausesBetween)
{
    math_mode = 9;
    tick_value = 40;
    generate_patch(counting());
    EXPECT_EQ(tick_reads, 3u * length);
    EXPECT_EQ(pauses, 2u * length) << "two 1 ms pauses per sample";
    const std::vector<int> one_sample = {1, 2, 1, 2, 1};
    EXPECT_EQ(std::vector<int>(calls.begin(), calls.begin() + 5), one_sample);
}

TEST_F(EngineTest, NoiseTickByteOfZeroSilencesAndSignFlipsThePartials)
{
    math_mode = 9;
    tick_value = 0;
    generate_patch(counting());
    for (uint8_t b : wave()) ASSERT_EQ(b, 128);

    // The byte is signed: 0xF0 reads as -16, mirroring the wave of +16.
    tick_value = 16;
    generate_patch(counting());
    const std::vector<uint8_t> up = wave();
    tick_value = static_cast<signed char>(0xF0);
    generate_patch(counting());
    const std::vector<uint8_t> down = wave();
    int mirrored = 0;
    // Offsets are taken from 128: 10.5 cut to whole bytes gives 138 and 117, sum 255, while a
    // whole offset gives 256.
    for (size_t k = 0; k < up.size(); ++k) mirrored += (up[k] + down[k] == 256 || up[k] + down[k] == 255);
    EXPECT_EQ(mirrored, static_cast<int>(up.size()));
    // Two silent waves would also pass the sum check, since 128 + 128 is 256.
    EXPECT_NE(up, down);
}
