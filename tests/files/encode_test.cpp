// The AIFF and FLAC files a save makes, read back by the loader's decoder:
// every byte value, odd and even counts, up to the most a load takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "files/forms/load_rules.h"
#include "files/forms/sample_decode.h"
#include "files/forms/sample_encode.h"

TEST(EncodeSound, DecodesToTheSameBytes)
{
    for (SaveForm form : {SaveForm::aiff, SaveForm::flac}) {
        for (uint16_t count : {uint16_t(1), uint16_t(2), uint16_t(257), uint16_t(4096 + 3), uint16_t(LOAD_MAX)}) {
            SCOPED_TRACE(testing::Message() << (form == SaveForm::aiff ? "aiff " : "flac ") << count);
            std::vector<uint8_t> samples(count);
            for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 7 + 3 * (i >> 8));
            std::vector<uint8_t> file;
            ASSERT_TRUE(encode_sound(form, samples.data(), count, file));
            ASSERT_GE(file.size(), 12u);
            EXPECT_TRUE(container_signature(file.data(), file.size()));
            FileBytes read = memory_file(file);
            const Decoded d = decode_container(read);
            ASSERT_TRUE(d.ok) << d.reason;
            EXPECT_FALSE(d.cut);
            EXPECT_EQ(d.samples, samples);
        }
    }
}
