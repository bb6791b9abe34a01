// Sample arithmetic of the FX menu's effects, on plain byte arrays.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../support/bytes.h"
#include "effects/math/sample_effects.h"

namespace {

// A whole block, as the sample store has, filled with `fill` past the sample.
Bytes block(const Bytes& sample, uint8_t fill = 77)
{
    // The fill is a guard value: a test that still finds it just past the sample knows that
    // nothing was written there. The sample may not exceed 65,535 bytes, since std::copy does not
    // check the room.
    Bytes b(65535, fill);
    std::copy(sample.begin(), sample.end(), b.begin());
    return b;
}

}   // namespace

// The whole range is tried because a product that falls just short of a whole number loses a
// sample when truncated, and only some delays show it.
TEST(Echo, DelayIsExactlyOneHundredTwentySamplesPerHundredth)
{
    // 0.01 is a double constant taken into extended precision; a long double
    // 0.01 gives 1,199 for 10, a double product 3,479 for 29.
    for (int t = 1; t <= 200; ++t) EXPECT_EQ(echo_delay(t, 12000), 120u * t) << "echo_time " << t;
}

TEST(Echo, TenHundredthsOnAThousandSamples)
{
    Bytes sample(1000);
    // 37 is odd, so 256 successive indices run through all the byte values, and the halving is
    // tried on positive and negative deviations alike.
    for (unsigned i = 0; i < 1000; ++i) sample[i] = static_cast<uint8_t>((i * 37 + 11) % 256);
    sample[0] = 1;     // deviation -127: 128 - 63 = 65 (not 64)
    sample[1] = 255;   // +127: 191
    sample[2] = 127;   // -1: truncated to 0, stays 128
    sample[3] = 129;   // +1: stays 128
    Bytes wave = block(sample);
    // The echo is read from this copy while the wave is being written.
    const Bytes copy = wave;

    const unsigned delay = echo_delay(10, 12000);
    ASSERT_EQ(echo_samples(wave.data(), copy.data(), 1000, delay, nullptr), 2200u);

    for (unsigned i = 0; i < 1000; ++i) ASSERT_EQ(wave[i], sample[i]) << i;
    // The delay is longer than the sample, which leaves a gap from 1,000 to 1,199 before the echo
    // begins. It must be silenced, or the old bytes of the block (77 here) would be heard.
    for (unsigned i = 1000; i < 1200; ++i) ASSERT_EQ(wave[i], 128) << i;
    for (unsigned i = 0; i < 1000; ++i) {
        const int dev = sample[i] - 128;
        const int half = dev / 2;   // C++ division truncates toward zero
        ASSERT_EQ(wave[1200 + i], 128 + half) << i;
    }
    EXPECT_EQ(wave[1200], 65);
    EXPECT_EQ(wave[1201], 191);
    EXPECT_EQ(wave[1202], 128);
    EXPECT_EQ(wave[1203], 128);
    EXPECT_EQ(wave[2200], 77);   // past the new end: untouched
}

TEST(Echo, OverlapIsLimitedAtBothEnds)
{
    // A delay shorter than the sample adds the echo onto the sample itself.
    Bytes sample(300, 128);
    sample[0] = 255;
    sample[120] = 250;   // 250 + 63 -> 255
    sample[1] = 0;
    sample[121] = 10;   // 10 - 64 -> 0
    sample[2] = 200;
    sample[122] = 100;   // 100 + 36 = 136
    Bytes wave = block(sample);
    const Bytes copy = wave;
    ASSERT_EQ(echo_samples(wave.data(), copy.data(), 300, 120, nullptr), 420u);
    EXPECT_EQ(wave[120], 255);
    EXPECT_EQ(wave[121], 0);
    EXPECT_EQ(wave[122], 136);
    // 250 deviates by 122, so its echo is 128 + 61 = 189. Read from the limited sum 255 it would
    // be 128 + 63 = 191.
    EXPECT_EQ(wave[240], 128 + (250 - 128) / 2);   // the echo of 250, not of the sum
}

TEST(Echo, ResultThatWouldReachTheBlockSizeChangesNothing)
{
    struct Case {
        unsigned length;
        unsigned delay;
        unsigned result;
    };
    // The new length is length + delay and must stay below 65,535; otherwise the old length comes
    // back. In the last case the sum is 89,530, which cut to 16 bits would be 23,994 and would
    // wrongly seem to fit.
    const Case cases[] = {
        {60000, 6000, 60000},    // echo_time 50 on 60,000 samples
        {65415, 120, 65415},     // reaches 65,535 exactly
        {65414, 120, 65534},     // one less than the block: allowed
        {65530, 24000, 65530},   // the true sum, not 16-bit wrapped
    };
    for (const Case& c : cases) {
        // 150 is off the silent 128, so an echo added in spite of the refusal would change the
        // bytes.
        Bytes wave(65535, 150);
        const Bytes copy = wave;
        const Bytes before = wave;
        EXPECT_EQ(echo_samples(wave.data(), copy.data(), c.length, c.delay, nullptr), c.result)
            << c.length << " + " << c.delay;
        if (c.result == c.length) {
            EXPECT_EQ(wave, before) << c.length << " + " << c.delay;
        }
    }
}

TEST(Echo, NearTheBlockEndOnlyPositionsBelow65530AreSilenced)
{
    Bytes wave(65535, 150);
    const Bytes copy(65535, 128);   // a silent source adds nothing
    ASSERT_EQ(echo_samples(wave.data(), copy.data(), 65400, 130, nullptr), 65530u);
    EXPECT_EQ(wave[65399], 150);
    EXPECT_EQ(wave[65400], 128);
    EXPECT_EQ(wave[65529], 128);
    // This call works on the array the first one left. Its gap runs from 65,520 to 65,533, but
    // silencing stops after 65,529, so the last four positions keep their 150.
    EXPECT_EQ(echo_samples(wave.data(), copy.data(), 65520, 14, nullptr), 65534u);
    EXPECT_EQ(wave[65529], 128);
    EXPECT_EQ(wave[65530], 150);
    EXPECT_EQ(wave[65533], 150);
}

TEST(Reverse, OddAndEvenLengths)
{
    struct Case {
        Bytes in, out;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
        {{1, 2, 3, 4}, {4, 3, 2, 1}},
        {{9}, {9}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        Bytes wave = block(c.in);
        reverse_samples(wave.data(), static_cast<unsigned>(c.in.size()));
        EXPECT_EQ(Bytes(wave.begin(), wave.begin() + c.in.size()), c.out);
        // For the empty case this looks at the first byte of the block, so a reversal that touched
        // anything at length 0 would show.
        EXPECT_EQ(wave[c.in.size()], 77);
    }
}

TEST(Smooth, RunsOverTheValueJustWritten)
{
    struct Case {
        Bytes in, out;
    };
    // Each result is the mean of the sample and the result before it, rounded down: (0 + 255) / 2
    // = 127, then (127 + 0) / 2 = 63, then (63 + 255) / 2 = 159. The first sample has no
    // predecessor and stays.
    const Case cases[] = {
        {{0, 255, 0, 255}, {0, 127, 63, 159}},
        {{200}, {200}},
        {{255, 255, 255}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        Bytes wave = block(c.in);
        smooth_samples(wave.data(), static_cast<unsigned>(c.in.size()));
        EXPECT_EQ(Bytes(wave.begin(), wave.begin() + c.in.size()), c.out);
        EXPECT_EQ(wave[c.in.size()], 77);
    }
}

TEST(Clipping, LevelSixtyFourClipsEverySampleUpToTheLast)
{
    // Level 64 allows 128 - 64 = 64 to 128 + 64 = 192. Both limits appear in the input and must
    // stay, and the last sample needs clipping so that a loop ending one early is noticed.
    Bytes wave = block({200, 50, 150, 192, 64, 255, 0, 200});
    clip_samples(wave.data(), 8, 64);
    EXPECT_EQ(Bytes(wave.begin(), wave.begin() + 8), (Bytes{192, 64, 150, 192, 64, 192, 64, 192}));
    EXPECT_EQ(wave[8], 77);
}

TEST(Amplitude, GainIsOnePlusPercentInExtendedPrecision)
{
    struct Case {
        int percent;
        uint8_t in;
        uint8_t out;
    };
    // The gain acts on the deviation from 128. For 28 at 10 percent that is -100 * 1.1 = -110,
    // giving 18; a product only slightly beyond -110 leaves 17.99..., which truncates to 17.
    const Case cases[] = {
        {90, 200, 255},    // 136.8 + 128, limited
        {-90, 200, 135},   // 7.2 + 128, truncated
        {-90, 0, 115},     // -12.8 + 128 = 115.2
        {90, 0, 0},        // -243.2 + 128, limited
        {0, 37, 37},
        {90, 128, 128},
        // Where the products fall on a whole number, extended precision
        // decides: a double gain gives 17, 21, 2 and 43 here.
        {10, 28, 18},
        {7, 28, 20},
        {20, 23, 1},
        {12, 53, 44},
    };
    for (const Case& c : cases) {
        Bytes wave = block({c.in});
        amplify_samples(wave.data(), 1, c.percent, nullptr);
        EXPECT_EQ(wave[0], c.out) << c.percent << "% of " << int(c.in);
        EXPECT_EQ(wave[1], 77);
    }
}

TEST(Compress, KeepsEverySecondSampleAboveThirteenHundred)
{
    struct Case {
        unsigned length;
        unsigned result;
    };
    // Samples 0, 2, 4 and so on are kept, so an odd length rounds up: 1,301 gives 651, the same as
    // 1,302. 1,300 is the longest sample left alone.
    const Case cases[] = {{1301, 651}, {1302, 651}, {1300, 1300}, {65530, 32765}, {0, 0}};
    for (const Case& c : cases) {
        Bytes wave = block(ramp(c.length, 1));
        const Bytes before = wave;
        ASSERT_EQ(compress_samples(wave.data(), c.length, nullptr), c.result) << c.length;
        if (c.result == c.length) {
            EXPECT_EQ(wave, before);
            continue;
        }
        // The expected values come from the earlier copy because the wave is compressed in place.
        for (unsigned k = 0; k < c.result; ++k) ASSERT_EQ(wave[k], before[2 * k]) << k;
    }
}

TEST(Expand, RepeatsEverySampleBelow32767)
{
    Bytes wave = block({10, 20, 30});
    ASSERT_EQ(expand_samples(wave.data(), 3, nullptr), 6u);
    EXPECT_EQ(Bytes(wave.begin(), wave.begin() + 7), (Bytes{10, 10, 20, 20, 30, 30, 77}));

    // 32,766 is the longest sample that is expanded, to 65,532 bytes. Since the result overwrites
    // its own source, the comparison needs the copy taken before the call.
    Bytes longest = block(ramp(32766, 3));
    const Bytes before = longest;
    ASSERT_EQ(expand_samples(longest.data(), 32766, nullptr), 65532u);
    for (unsigned k = 0; k < 32766; ++k) {
        ASSERT_EQ(longest[2 * k], before[k]) << k;
        ASSERT_EQ(longest[2 * k + 1], before[k]) << k;
    }

    Bytes too_long = block(ramp(32767, 3));
    const Bytes kept = too_long;
    EXPECT_EQ(expand_samples(too_long.data(), 32767, nullptr), 32767u);
    EXPECT_EQ(too_long, kept);
}

TEST(Chorus, ConstantWaveStaysConstantAtEveryLevel)
{
    for (int level : {1, 25, 50, 98, 99}) {
        Bytes wave = block(Bytes(5000, 201));
        // The scratch starts at 0, so a mix that used a part of it the fast copy had not filled
        // would pull the 201 down.
        Bytes scratch(65535, 0);
        chorus_samples(wave.data(), scratch.data(), 5000, level, nullptr);
        EXPECT_EQ(wave, block(Bytes(5000, 201))) << "level " << level;
    }
}

TEST(Chorus, OnePartFastCopyToThreePartsOfTheSample)
{
    // The ramp 0, 2, 4, ... shows which source sample the fast copy took;
    // positions past the copy's end keep their old values.
    struct Case {
        int level;
        unsigned pos;
        uint8_t out;
    };
    // At level 50, position 50 holds 100 and the fast copy has reached sample 52, which is 104: (3
    // * 100 + 104) / 4 = 101. At level 99 the copy takes every second sample, so position 10 gives
    // (3 * 20 + 40) / 4 = 25, while position 60 would need sample 120, past the end, and keeps its
    // 120.
    const Case cases[] = {
        {50, 0, 0},     {50, 1, 2},     {50, 49, 98},  {50, 50, 101},  {50, 97, 195}, {50, 98, 197},
        {50, 117, 234}, {50, 119, 238}, {1, 98, 196},  {1, 99, 199},   {1, 117, 235}, {1, 118, 236},
        {99, 10, 25},   {99, 59, 147},  {99, 60, 120}, {99, 119, 238},
    };
    for (const Case& c : cases) {
        Bytes wave = block(ramp(120, 2));
        Bytes scratch(65535, 0);
        chorus_samples(wave.data(), scratch.data(), 120, c.level, nullptr);
        EXPECT_EQ(wave[c.pos], c.out) << "level " << c.level << " at " << c.pos;
        EXPECT_EQ(wave[120], 77);
    }
}

TEST(Average, EveryPairOfBytesMixesToTheFloorOfTheirMean)
{
    // The counters are int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    // The int sum also keeps its ninth bit: 255 and 254 must give 254.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ(average(static_cast<uint8_t>(a), static_cast<uint8_t>(b)), (a + b) / 2) << a << ", " << b;
}
