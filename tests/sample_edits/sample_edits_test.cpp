// The edit buffer's sample arithmetic over whole 65,535-byte blocks, so that
// the sanitizer build catches any write past them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "core/state/state.h"
#include "editing/sample_edits.h"

using namespace edits;

namespace {
// A block whose byte k is k mod 251: every position tells where it came from.
std::vector<uint8_t> ramp_block()
{
    std::vector<uint8_t> b(BLOCK_SIZE);
    for (unsigned k = 0; k < BLOCK_SIZE; ++k) b[k] = static_cast<uint8_t>(k % 251);
    return b;
}

// Exactly one block on the heap: one byte further is outside it.
struct Block {
    std::unique_ptr<uint8_t[]> bytes{new uint8_t[BLOCK_SIZE]};
    uint8_t* get() { return bytes.get(); }
    uint8_t& operator[](unsigned k) { return bytes[k]; }
};
}   // namespace

TEST(WholeViewMapping, ColumnsAndPositions)
{
    const struct {
        uint16_t length;
        int column;
        uint16_t position;
    } cases[] = {
        {6400, 10, 100},     {6400, 20, 200}, {6400, 639, 6390}, {6400, 0, 0}, {1000, 1, 1},   // 1.5625 truncated
        {1000, 639, 998},                                                                      // 998.4375
        {500, 639, 499},   // shorter than the scope: several columns per sample
        {65535, 639, 65432},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(column_to_position(c.column, c.length), c.position) << c.length << " col " << c.column;
    }
    EXPECT_EQ(position_to_column(100, 6400), 10);
    EXPECT_EQ(position_to_column(199, 6400), 19);
    EXPECT_EQ(position_to_column(998, 1000), 638);   // 638.72
    EXPECT_EQ(position_to_column(65534, 65535), 639);
    EXPECT_EQ(position_to_column(0, 0), 0);   // no length: no division by zero
    EXPECT_EQ(position_to_column(5, 0), 0);
}

TEST(MarkPosition, WindowColumnsFollowTheViewWholeViewPositionsDoNot)
{
    EXPECT_EQ(mark_position(100, 0, 400), 500u);
    EXPECT_EQ(mark_position(100, 1, 400), 100u);
}

TEST(CopyAndAppend, CopyReplacesAppendAddsBehind)
{
    std::vector<uint8_t> wave = ramp_block();
    Block buffer;
    uint16_t size = copy_range(wave.data(), 100, 200, buffer.get());
    ASSERT_EQ(size, 100);
    for (unsigned k = 0; k < 100; ++k) EXPECT_EQ(buffer[k], wave[100 + k]);

    size = append_range(wave.data(), 100, 200, buffer.get(), size);
    ASSERT_EQ(size, 200);
    for (unsigned k = 0; k < 100; ++k) EXPECT_EQ(buffer[100 + k], wave[100 + k]);

    EXPECT_EQ(copy_range(wave.data(), 300, 300, buffer.get()), 0);
    EXPECT_EQ(buffer[0], wave[100]);   // an empty range copies nothing
}

TEST(CopyAndAppend, AppendTakesOnlyWhatStillFits)
{
    std::vector<uint8_t> wave = ramp_block();
    Block buffer;
    std::fill(buffer.get(), buffer.get() + BLOCK_SIZE, 7);

    const struct {
        uint16_t before;
        unsigned width;
        uint16_t after;
    } cases[] = {
        {65000, 535, 65535},   // exactly fills the block
        {65000, 639, 65535},   // 104 samples are left out
        {65535, 100, 65535},   // a full buffer takes nothing
        {65534, 2, 65535},
    };
    for (const auto& c : cases) {
        const uint16_t size = append_range(wave.data(), 1000, 1000 + c.width, buffer.get(), c.before);
        EXPECT_EQ(size, c.after) << c.before << " + " << c.width;
        if (c.after > c.before) {
            EXPECT_EQ(buffer[c.before], wave[1000]);
            EXPECT_EQ(buffer[BLOCK_SIZE - 1], wave[1000 + (BLOCK_SIZE - 1 - c.before)]);
        }
    }
}

TEST(CopyAndAppend, RangesAreCutAtTheBlockEnd)
{
    Block wave, buffer;
    std::fill(wave.get(), wave.get() + BLOCK_SIZE, 200);
    EXPECT_EQ(copy_range(wave.get(), 65500, 65600, buffer.get()), 35);
    EXPECT_EQ(append_range(wave.get(), 65500, 65600, buffer.get(), 10), 45);
    flat_range(wave.get(), 65530, 65600);
    EXPECT_EQ(wave[65529], 200);
    EXPECT_EQ(wave[65534], 128);
}

TEST(FlatLine, OnlyTheRangeBecomesSilence)
{
    std::vector<uint8_t> wave = ramp_block();
    const std::vector<uint8_t> before = wave;
    flat_range(wave.data(), 100, 200);
    for (unsigned k = 0; k < 300; ++k) EXPECT_EQ(wave[k], (k >= 100 && k < 200) ? 128 : before[k]) << k;
}

TEST(Delete, TailMovesDownAndLengthShrinks)
{
    std::vector<uint8_t> wave = ramp_block();
    const std::vector<uint8_t> before = wave;
    uint16_t length = 1000;
    EXPECT_EQ(delete_range(wave.data(), length, 100, 200), 100u);
    EXPECT_EQ(length, 900);
    for (unsigned k = 0; k < 100; ++k) EXPECT_EQ(wave[k], before[k]);
    for (unsigned k = 100; k < 900; ++k) ASSERT_EQ(wave[k], before[k + 100]) << k;
}

TEST(Delete, OnlyPositionsInsideTheSampleAreRemoved)
{
    // A window start past length - 640 shows positions beyond the end; a
    // mark over them must not cut samples off the sample's tail.
    const struct {
        uint16_t length;
        unsigned from, to;
        unsigned removed;
    } cases[] = {
        {661, 600, 800, 61},   // the part beyond 661 is not in the sample
        {661, 700, 900, 0},    // wholly beyond: nothing to remove
        {65535, 65000, 65535, 535},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> wave = ramp_block();
        uint16_t length = c.length;
        EXPECT_EQ(delete_range(wave.data(), length, c.from, c.to), c.removed) << c.from;
        EXPECT_EQ(length, c.length - c.removed) << c.from;
        for (unsigned k = 0; k < length; ++k) ASSERT_EQ(wave[k], k % 251) << k;   // what stays is untouched
    }
}

TEST(Delete, WindowStartAfterwards)
{
    const struct {
        uint16_t wave_pos;
        unsigned removed;
        uint16_t after;
    } cases[] = {
        {400, 500, 0},                     // not below 0
        {400, 50, 350}, {320, 300, 320},   // the first half screen stays
        {321, 321, 0},  {0, 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wave_pos_after_delete(c.wave_pos, c.removed), c.after) << c.wave_pos << " - " << c.removed;
}

TEST(Insert, BufferGoesAtThePositionAndTheRestFollows)
{
    std::vector<uint8_t> wave = ramp_block();
    const std::vector<uint8_t> before = wave;
    std::vector<uint8_t> buffer(50, 250);
    uint16_t length = 1000;

    EXPECT_EQ(insert_block(wave.data(), length, 0, buffer.data(), 50), 50u);
    EXPECT_EQ(length, 1050);
    for (unsigned k = 0; k < 50; ++k) EXPECT_EQ(wave[k], 250);
    for (unsigned k = 50; k < 1050; ++k) ASSERT_EQ(wave[k], before[k - 50]) << k;

    wave = before;
    length = 1000;
    insert_block(wave.data(), length, 1000, buffer.data(), 50);   // at the end
    EXPECT_EQ(wave[999], before[999]);
    EXPECT_EQ(wave[1000], 250);
    EXPECT_EQ(wave[1049], 250);
    EXPECT_EQ(wave[1050], before[1050]);
}

TEST(Insert, BeyondTheEndGoesAtTheEnd)
{
    // A window past the end: the buffer joins the sample instead of landing
    // behind bytes that were never part of it.
    std::vector<uint8_t> wave = ramp_block();
    std::vector<uint8_t> buffer(10, 250);
    uint16_t length = 661;
    insert_block(wave.data(), length, 800, buffer.data(), 10);
    EXPECT_EQ(length, 671);
    EXPECT_EQ(wave[660], 660 % 251);
    EXPECT_EQ(wave[661], 250);
    EXPECT_EQ(wave[670], 250);
}

TEST(Insert, OnlyWhatStillFitsIntoTheSample)
{
    const struct {
        uint16_t length;
        uint16_t size;
        unsigned at;
        unsigned inserted;
    } cases[] = {
        {65000, 535, 0, 535},        // exactly full
        {65000, 2000, 100, 535},     // the buffer's first 535 bytes
        {65000, 2000, 65000, 535},   // at the very end
        {65535, 100, 30, 0},         // a full sample takes nothing
    };
    for (const auto& c : cases) {
        Block wave;
        std::vector<uint8_t> ramp = ramp_block();
        std::copy(ramp.begin(), ramp.end(), wave.get());
        std::vector<uint8_t> buffer(c.size);
        std::iota(buffer.begin(), buffer.end(), uint8_t{1});
        uint16_t length = c.length;
        EXPECT_EQ(insert_block(wave.get(), length, c.at, buffer.data(), c.size), c.inserted) << c.size;
        EXPECT_EQ(length, c.length + c.inserted);
        if (c.inserted) {
            EXPECT_EQ(wave[c.at], 1);
            EXPECT_EQ(wave[c.at + c.inserted - 1], buffer[c.inserted - 1]);
        }
        // The former last sample is now the block's last byte or stays put.
        EXPECT_EQ(wave[length - 1], c.at < c.length ? ramp[c.length - 1] : buffer[c.inserted - 1]);
    }
}

TEST(Preview, OnePointPerByteUpToAHundredThenSqueezed)
{
    std::vector<uint8_t> buffer(200);
    for (unsigned k = 0; k < buffer.size(); ++k) buffer[k] = static_cast<uint8_t>(k);

    std::vector<PreviewPoint> p = preview_points(buffer.data(), 100);
    ASSERT_EQ(p.size(), 100u);
    for (unsigned k = 0; k < 100; ++k) {
        EXPECT_EQ(p[k].x, 501 + static_cast<int>(k));
        EXPECT_EQ(p[k].y, 451 - static_cast<int>(k) / 3);
    }

    p = preview_points(buffer.data(), 200);
    ASSERT_EQ(p.size(), 200u);
    for (unsigned k = 0; k < 200; ++k) EXPECT_EQ(p[k].x, 501 + static_cast<int>(k / 2)) << k;
    EXPECT_EQ(p.back().x, 600);

    EXPECT_TRUE(preview_points(buffer.data(), 0).empty());
    const uint8_t loud = 255;
    EXPECT_EQ(preview_points(&loud, 1)[0].y, 366);
}
