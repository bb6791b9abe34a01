// Sample arithmetic of the second effect menu and of the mixer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../support/bytes.h"
#include "effects/math/sample_effects.h"

namespace {

Bytes block(const Bytes& sample, uint8_t fill = 77)
{
    Bytes b(65535, fill);
    std::copy(sample.begin(), sample.end(), b.begin());
    return b;
}

Bytes head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + n); }

// Square wave: `period` samples at 128 + amp, then `period` at 128 - amp.
Bytes square(unsigned n, unsigned period, int amp)
{
    Bytes b(n);
    for (unsigned i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i / period) % 2 == 0 ? 128 + amp : 128 - amp);
    return b;
}

// A generator that plays back a script; past its end it gives 12 (no change,
// a step of 1) and counts on, so that a wrong end shows as extra calls.
std::vector<int> script;
std::size_t script_pos;
int scripted()
{
    const int v = script_pos < script.size() ? script[script_pos] : 12;
    ++script_pos;
    return v;
}
}   // namespace

TEST(Noise, ScriptedStepsAreLimitedAndMayRepeatASample)
{
    Bytes wave =
        block({254, 1, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    // (step in value, step in position) pairs: +2, 1; -2, 0; 0, 2; +1, 5.
    script = {4, 1, 0, 11, 32767, 2, 3, 16};
    script_pos = 0;
    noise_samples(wave.data(), 20, scripted);
    EXPECT_EQ(head(wave, 21), (Bytes{255, 0,   100, 101, 100, 100, 100, 100, 100, 100, 100,
                                     100, 100, 100, 100, 100, 100, 100, 100, 100, 77}));
    EXPECT_EQ(script_pos, script.size());   // position 8 = 20 - 12 ends it
}

TEST(Noise, TwelveSamplesOrFewerAreLeft)
{
    for (unsigned n : {0u, 1u, 12u}) {
        Bytes wave = block(Bytes(n, 140));
        script = {};
        script_pos = 0;
        noise_samples(wave.data(), n, scripted);
        EXPECT_EQ(wave, block(Bytes(n, 140))) << n;
        EXPECT_EQ(script_pos, 0u) << n;
    }
}

TEST(Flange, PlusNinetyNineHalvesTheLengthWithTheOctaveUp)
{
    Bytes sample(1000);
    for (unsigned i = 0; i < 1000; ++i) sample[i] = static_cast<uint8_t>((i * 13 + 5) % 256);
    Bytes wave = block(sample);
    Bytes scratch(65535, 0);
    ASSERT_EQ(flange_samples(wave.data(), scratch.data(), 1000, 99, nullptr), 500u);
    for (unsigned k = 0; k < 500; ++k) ASSERT_EQ(wave[k], (sample[k] + sample[2 * k]) / 2) << k;
    EXPECT_EQ(wave[500], sample[500]);   // past the new end: left as it was
}

TEST(Flange, OtherAmounts)
{
    Bytes sample(1000);
    for (unsigned i = 0; i < 1000; ++i) sample[i] = static_cast<uint8_t>(i % 200 + 20);
    struct Case {
        int amount;
        unsigned length;
    };
    const Case cases[] = {{-99, 1000}, {50, 980}, {-50, 1000}, {0, 1000}};
    for (const Case& c : cases) {
        Bytes wave = block(sample);
        Bytes scratch(65535, 0);
        ASSERT_EQ(flange_samples(wave.data(), scratch.data(), 1000, c.amount, nullptr), c.length) << c.amount;
        // The resampled copy, written out the long way round.
        Bytes copy;
        for (unsigned i = 0; i < 1000; ++i) {
            copy.push_back(sample[i]);
            if (c.amount > 0 && i % 50 == 0) ++i;
            if (c.amount == -99 || (c.amount == -50 && i % 50 == 0)) copy.push_back(sample[i]);
        }
        for (unsigned k = 0; k < c.length; ++k) {
            const int expected = c.amount == 0 ? sample[k] : (sample[k] + copy[k]) / 2;
            ASSERT_EQ(wave[k], expected) << "amount " << c.amount << " at " << k;
        }
    }
}

TEST(Flange, SlowCopyOfAFullBlockStaysInsideTheScratchBlock)
{
    // Repeating samples makes the copy longer than the sample; what lies
    // past the length is not kept (the sanitizer build checks the bound).
    Bytes wave(65535, 200);
    Bytes scratch(65535, 0);
    EXPECT_EQ(flange_samples(wave.data(), scratch.data(), 65535, -99, nullptr), 65535u);
    EXPECT_EQ(wave, Bytes(65535, 200));
}

TEST(Limiter, HalvesOnlyTheQuietSamplesTowardZero)
{
    struct Case {
        int level;
        uint8_t in;
        uint8_t out;
    };
    const Case cases[] = {
        {15, 140, 134},
        {15, 116, 122},
        {15, 143, 143},
        {15, 113, 113},
        {15, 115, 122},   // s = -13: trunc(-6.5) = -6,
                          // not -7
        {15, 141, 134},
        {15, 128, 128},
        {1, 129, 129},
        {1, 127, 127},
        {127, 255, 255},
        {127, 0, 0},
        {127, 1, 1},
        {127, 2, 65},
        {127, 254, 191},
    };
    for (const Case& c : cases) {
        Bytes wave = block({c.in});
        limit_samples(wave.data(), 1, c.level, nullptr);
        EXPECT_EQ(wave[0], c.out) << "level " << c.level << " on " << int(c.in);
        EXPECT_EQ(wave[1], 77);
    }
}

TEST(Distortion, ExchangesTheEndsOfEveryWholeBlock)
{
    struct Case {
        int step;
        Bytes in, out;
    };
    const Case cases[] = {
        {3, {0, 1, 2, 3, 4, 5, 6, 7}, {2, 1, 0, 5, 4, 3, 6, 7}},
        {2, {0, 1, 2, 3}, {1, 0, 3, 2}},
        {2, {0, 1, 2}, {1, 0, 2}},
        {5, {0, 1, 2, 3}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Bytes wave = block(c.in);
        distort_samples(wave.data(), static_cast<unsigned>(c.in.size()), c.step);
        Bytes expected = c.out;
        expected.push_back(77);
        EXPECT_EQ(head(wave, c.in.size() + 1), expected) << "step " << c.step;
    }

    Bytes wide = block(Bytes(200, 128));
    wide[0] = 1;
    wide[199] = 2;
    distort_samples(wide.data(), 200, 200);
    EXPECT_EQ(wide[0], 2);
    EXPECT_EQ(wide[199], 1);
    distort_samples(wide.data(), 199, 200);
    EXPECT_EQ(wide[0], 2);
}

TEST(FadeOut, StartIsTruncatedFromExtendedPrecision)
{
    struct Case {
        unsigned length;
        int percent;
        unsigned start;
    };
    const Case cases[] = {
        {1000, 50, 500},     {1000, 0, 0},  {1000, 100, 1000},
        {65535, 100, 65535}, {100, 29, 29},   // a double product gives 28
        {100, 53, 52},                        // exact arithmetic gives 53
        {7000, 13, 909},
    };
    for (const Case& c : cases) EXPECT_EQ(fade_start(c.length, c.percent), c.start) << c.length << " at " << c.percent;
}

TEST(FadeOut, GainFallsInSinglePrecisionSteps)
{
    struct Case {
        uint8_t level;
        int percent;
        unsigned pos;
        uint8_t out;
    };
    const Case cases[] = {
        {228, 50, 0, 228},   {228, 50, 499, 228}, {228, 50, 500, 228},
        {228, 50, 501, 227}, {228, 50, 505, 227},   // a double gain gives 226
        {228, 50, 510, 226}, {228, 50, 750, 178}, {228, 50, 998, 128},
        {228, 50, 999, 128}, {0, 50, 501, 0},     {0, 50, 625, 31},   // a double gain gives 32
        {0, 50, 750, 63},    {0, 50, 999, 127},
    };
    for (const Case& c : cases) {
        Bytes wave = block(Bytes(1000, c.level));
        fade_samples(wave.data(), 1000, c.percent, nullptr);
        EXPECT_EQ(wave[c.pos], c.out) << int(c.level) << " at " << c.pos;
        EXPECT_EQ(wave[1000], 77);
    }
}

TEST(FadeOut, AtOneHundredPercentNothingChanges)
{
    Bytes wave = block(Bytes(1000, 228));
    fade_samples(wave.data(), 1000, 100, nullptr);
    EXPECT_EQ(wave, block(Bytes(1000, 228)));
    Bytes one = block({200});
    fade_samples(one.data(), 1, 0, nullptr);   // one faded sample, gain 1.0
    EXPECT_EQ(one[0], 200);
}

TEST(Slewer, ZeroCrossing)
{
    struct Case {
        int a, b, crosses;
    };
    const Case cases[] = {
        {128, 128, 1}, {200, 128, 1}, {128, 50, 1}, {200, 50, 1},  {50, 200, 1},
        {129, 127, 1}, {129, 200, 0}, {127, 50, 0}, {255, 129, 0}, {0, 127, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(zero_cross(c.a, c.b), c.crosses) << c.a << ", " << c.b;
}

TEST(Slewer, ConstantWavesAreLeft)
{
    for (uint8_t level : {200, 128, 50, 0, 255}) {
        Bytes wave = block(Bytes(3000, level));
        slew_samples(wave.data(), 3000, nullptr);
        EXPECT_EQ(wave, block(Bytes(3000, level))) << int(level);
    }
}

TEST(Slewer, RipplesEachHalfWaveFromCrossingToCrossing)
{
    // 128, then 20 at 228, 20 at 28, 20 at 228, 19 at 28. The crossing at
    // position 0 begins no span; the first span is 20 to 39, the next 40 to
    // 59; the last never ends and is left.
    Bytes sample{128};
    for (int part = 0; part < 4; ++part) sample.insert(sample.end(), part == 3 ? 19 : 20, part % 2 == 0 ? 228 : 28);
    Bytes wave = block(sample);
    slew_samples(wave.data(), 80, nullptr);
    for (unsigned i = 0; i <= 20; ++i) EXPECT_EQ(wave[i], sample[i]) << i;
    struct Case {
        unsigned pos;
        uint8_t out;
    };
    const Case cases[] = {{21, 39}, {22, 47}, {27, 8}, {39, 16}, {40, 27}, {41, 216}, {60, 228}};
    for (const Case& c : cases) EXPECT_EQ(wave[c.pos], c.out) << c.pos;
    for (unsigned i = 61; i < 80; ++i) EXPECT_EQ(wave[i], 28) << i;
    EXPECT_EQ(wave[80], 77);
}

TEST(Slewer, AngleRunsOnInSinglePrecision)
{
    // Over many spans the single-precision angle drifts from a double one;
    // these positions differ by one between the two.
    Bytes wave = block(square(20000, 10, 120));
    slew_samples(wave.data(), 20000, nullptr);
    struct Case {
        unsigned pos;
        uint8_t out;
    };
    const Case cases[] = {{359, 6}, {420, 225}, {436, 23}, {539, 5}, {544, 250}, {681, 231}};
    for (const Case& c : cases) EXPECT_EQ(wave[c.pos], c.out) << c.pos;
}

TEST(Mix, AveragesEachSampleWithTheByteLaidOverIt)
{
    // Into itself: unchanged.
    Bytes sample(1000);
    for (unsigned i = 0; i < 1000; ++i) sample[i] = static_cast<uint8_t>(i * 7);
    Bytes wave = block(sample);
    mix_samples(wave.data(), 1000, sample.data(), sample.size());
    EXPECT_EQ(wave, block(sample));

    // Constant 128 halves every deviation.
    Bytes quiet(4, 128);
    Bytes loud = block({200, 0, 255, 1});
    mix_samples(loud.data(), 4, quiet.data(), quiet.size());
    EXPECT_EQ(head(loud, 5), (Bytes{164, 64, 191, 64, 77}));

    // A short file changes its own length of samples; a long one no more than the sample.
    Bytes part(100, 0);
    Bytes wave2 = block(Bytes(1000, 200));
    mix_samples(wave2.data(), 1000, part.data(), part.size());
    EXPECT_EQ(head(wave2, 101), [] {
        Bytes e(100, 100);
        e.push_back(200);
        return e;
    }());
    Bytes longer(2000, 0);
    Bytes wave3 = block(Bytes(10, 200));
    mix_samples(wave3.data(), 10, longer.data(), longer.size());
    EXPECT_EQ(head(wave3, 11), (Bytes{100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 77}));
}
