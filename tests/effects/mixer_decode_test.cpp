// "Mix.." with a sound container: the file is decoded as loading decodes
// it, so a WAV is mixed by its samples, never by its header bytes.
#include "core/state/state.h"
#include "fx_fixture.h"

namespace {
void put_le(std::vector<uint8_t>& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put_chunk(std::vector<uint8_t>& b, const char* id, const std::vector<uint8_t>& body)
{
    b.insert(b.end(), id, id + 4);
    put_le(b, static_cast<uint32_t>(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
}

// A 16-bit mono WAV at 11,932 a second whose samples become `levels`
// exactly, with a LIST chunk before its data; `declared` extra bytes in
// the data chunk's size make it run past the end of the file.
std::vector<uint8_t> wav_of_levels(const std::vector<uint8_t>& levels, uint32_t declared = 0)
{
    std::vector<uint8_t> fmt, list, data, body = {'W', 'A', 'V', 'E'};
    put_le(fmt, 1, 2);
    put_le(fmt, 1, 2);
    put_le(fmt, 11932, 4);
    put_le(fmt, 11932 * 2, 4);
    put_le(fmt, 2, 2);
    put_le(fmt, 16, 2);
    list = {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 4, 0, 0, 0, 0, 0, 0, 0};
    for (uint8_t v : levels) put_le(data, static_cast<uint16_t>((v - 128) * 256), 2);
    put_chunk(body, "fmt ", fmt);
    put_chunk(body, "LIST", list);
    put_chunk(body, "data", data);
    const std::size_t size_at = body.size() - data.size() - 4;
    for (int i = 0; i < 4; ++i) body[size_at + i] = static_cast<uint8_t>((data.size() + declared) >> (8 * i));
    std::vector<uint8_t> file;
    put_chunk(file, "RIFF", body);
    return file;
}

using MixerDecodeTest = FxTest;
}   // namespace

TEST_F(MixerDecodeTest, WavIsMixedByItsSamples)
{
    std::vector<uint8_t> levels;
    for (uint8_t v = 0; v < 10; ++v) levels.push_back(static_cast<uint8_t>(100 + v));
    write_sample("A.WAV", std::vector<uint8_t>(44 + 1001, 200));
    write_sample("B.WAV", wav_of_levels(levels, 1000));   // damaged: data past the end
    write_sample("C.WAV", wav_of_levels(levels));
    // A sound file's extension: a file that cannot be decoded is refused
    // (under a raw one it would be mixed raw).
    launch(0, "WAV");
    load_row(2);
    ASSERT_EQ(sample(), std::vector<uint8_t>(1000, 200));

    mix_row(3);
    EXPECT_NE(host->output().find("Error opening B.WAV: "), std::string::npos) << host->output();
    EXPECT_EQ(sample(), std::vector<uint8_t>(1000, 200));
    EXPECT_EQ(reverted, 0);

    mix_row(4);
    std::vector<uint8_t> expected(1000, 200);
    for (unsigned i = 0; i < 10; ++i) expected[i] = static_cast<uint8_t>((200 + 100 + i) / 2);
    EXPECT_EQ(sample(), expected);
    EXPECT_EQ(length, 1000);
    EXPECT_EQ(reverted, 1);
}
