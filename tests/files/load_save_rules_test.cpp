// What loading takes from a file, the signed form, the WAV header bytes,
// and the keys a typed name takes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "files/forms/load_rules.h"
#include "files/forms/save_form.h"
#include "files/typed_name.h"
#include "files/forms/wav_header.h"

TEST(LoadPlan, SizesOfEveryForm)
{
    struct Case {
        long size;
        bool wav;
        long header;
        long samples;
    };
    // Raw files lose their last byte and stop at 65530 samples: 1001 gives 1000, and both 65532
    // and 100000 give 65530. WAV files lose the header too, so 1045 - 44 - 1 = 1000, and the
    // header counts towards the cap: 65530 - 44 = 65486. A WAV shorter than 44 bytes is all
    // header, and no count drops below 0.
    for (Case c : {Case{1001, false, 0, 1000}, Case{1, false, 0, 0}, Case{0, false, 0, 0}, Case{2, false, 0, 1},
                   Case{65531, false, 0, 65530}, Case{65532, false, 0, 65530}, Case{100000, false, 0, 65530},
                   Case{45, true, 44, 0}, Case{46, true, 44, 1}, Case{44, true, 44, 0}, Case{10, true, 10, 0},
                   Case{0, true, 0, 0}, Case{1045, true, 44, 1000}, Case{100000, true, 44, 65486}}) {
        LoadPlan p = plan_load(c.size, c.wav);
        EXPECT_EQ(p.header, c.header) << c.size << (c.wav ? " wav" : " raw");
        EXPECT_EQ(p.samples, c.samples) << c.size << (c.wav ? " wav" : " raw");
    }
}

TEST(LoadPlan, OnlyTheExactExtensionMeansWav)
{
    // Loading and saving have to agree here: a file saved with a header but loaded as raw would
    // keep the 44 header bytes as samples.
    EXPECT_TRUE(loads_as_wav("WAV"));
    for (const char* ext : {"wav", "Wav", "WA", "WAVE", "SMP", ""}) EXPECT_FALSE(loads_as_wav(ext)) << ext;
    EXPECT_TRUE(saves_as_wav("WAV"));
    EXPECT_FALSE(saves_as_wav("wav"));
}

TEST(SaveForm, ByTheExtension)
{
    // WAV only as loading takes it; the sound formats without regard to case.
    struct Case {
        const char* ext;
        SaveForm form;
        bool refused;
    };
    // The whole extension has to match, so "AI" and "FLAC" fall back to raw. OGG and MP3 are
    // recognised but refused, rather than written as raw bytes under a misleading name.
    for (Case c :
         {Case{"WAV", SaveForm::wav, false}, Case{"wav", SaveForm::raw, false}, Case{"AIF", SaveForm::aiff, false},
          Case{"aIf", SaveForm::aiff, false}, Case{"FLA", SaveForm::flac, false}, Case{"fla", SaveForm::flac, false},
          Case{"OGG", SaveForm::ogg, true}, Case{"Ogg", SaveForm::ogg, true}, Case{"MP3", SaveForm::mp3, true},
          Case{"mp3", SaveForm::mp3, true}, Case{"AI", SaveForm::raw, false}, Case{"FLAC", SaveForm::raw, false},
          Case{"SMP", SaveForm::raw, false}, Case{"*", SaveForm::raw, false}, Case{"", SaveForm::raw, false}}) {
        EXPECT_EQ(save_form(c.ext), c.form) << c.ext;
        EXPECT_EQ(save_refusal(save_form(c.ext)) != nullptr, c.refused) << c.ext;
    }
}

TEST(LoadPlan, SignedBytesTurnUnsigned)
{
    // Each byte moves up by 128 modulo 256: 0x7F becomes 255, while 0x80 wraps round to 0.
    uint8_t b[] = {0x00, 0x7F, 0x80, 0xFF, 0x01};
    signed_to_unsigned(b, sizeof b);
    EXPECT_EQ(b[0], 128);
    EXPECT_EQ(b[1], 255);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], 127);
    EXPECT_EQ(b[4], 129);
}

TEST(WavHeader, BytesOfTheHeader)
{
    // Numbers are little-endian: 0x0C, 0x04 is 1036, the 1000 samples plus 36 header bytes after
    // the size field. 0xE0, 0x2E is 12000, present twice because mono 8-bit sound has as many
    // bytes as samples per second.
    const uint8_t expected[44] = {'R', 'I', 'F', 'F', 0x0C, 0x04, 0,   0,   'W', 'A',  'V',  'E',  'f', 'm',  't',
                                  ' ', 16,  0,   0,   0,    1,    0,   1,   0,   0xE0, 0x2E, 0,    0,   0xE0, 0x2E,
                                  0,   0,   1,   0,   8,    0,    'd', 'a', 't', 'a',  0xE8, 0x03, 0,   0};
    auto h = wav_header_bytes(1000);
    EXPECT_EQ(std::memcmp(h.data(), expected, 44), 0);
}

TEST(WavHeader, SizeFieldsAtTheEdges)
{
    auto field = [](const std::array<uint8_t, 44>& h, int at) {
        // The casts come before the shifts, since a byte of 128 or more shifted by 24 as an int
        // would reach the sign bit.
        return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 | uint32_t(h[at + 3]) << 24;
    };
    for (uint16_t n : {uint16_t(0), uint16_t(1), uint16_t(65535)}) {
        auto h = wav_header_bytes(n);
        // For 65535 the sum is 65571, which needs a third byte; 16-bit arithmetic would wrap it to
        // 35.
        EXPECT_EQ(field(h, 4), n + 36u);
        EXPECT_EQ(field(h, 40), n);
    }
}

TEST(TypedName, KeysANameMayHold)
{
    for (int key : {'A', 'z', '0', '9', '-', '_', ' ', '~', '(', '#'}) EXPECT_TRUE(name_char_allowed(key)) << key;
    // The dot is refused in typed names because save_name puts in its own before the extension.
    // The values 128, 255 and -1 check both sides of the ASCII range.
    for (int key :
         {int('/'), int('\\'), int(':'), int('*'), int('?'), int('.'), 0, 8, 9, 13, 27, 31, 127, 128, 255, -1})
        EXPECT_FALSE(name_char_allowed(key)) << key;
    EXPECT_EQ(save_name("KICK", "WAV"), "KICK.WAV");
}
