// IN and OUT as the editor's "Load file" and "Save file" take them: raw
// and AMIGA samples, WAV files of ZEB's own form and others, the sound
// files it writes, standard input and output, the cut of a long sound.
#include "files/save_bytes.h"
#include "files/wav_header.h"
#include "zebfx_fixture.h"

namespace {

Bytes plus(const Bytes& a, const Bytes& b)
{
    Bytes r = a;
    r.insert(r.end(), b.begin(), b.end());
    return r;
}

Bytes wav_file(const Bytes& samples)
{
    const auto h = wav_header_bytes(static_cast<uint16_t>(samples.size()));
    return plus(Bytes(h.begin(), h.end()), samples);
}

TEST_F(ZebfxTest, RawAndAmigaSamplesLoadAsTheEditorLoadsThem)
{
    const Bytes sample = test_wave(4000);
    raw_file("in.smp", sample);
    ASSERT_EQ(zebfx({"in.smp", "pc"}).status, 0);
    EXPECT_TRUE(read_bytes(dir / "pc") == sample) << "all but the file's last byte";

    ASSERT_EQ(zebfx({"--amiga", "in.smp", "amiga"}).status, 0);
    Bytes turned = sample;
    for (uint8_t& b : turned) b = static_cast<uint8_t>(b + 128);
    EXPECT_TRUE(read_bytes(dir / "amiga") == turned) << "signed samples made unsigned";

    // A sound file is unsigned once decoded: --amiga leaves it alone.
    write_bytes(dir / "own.wav", plus(wav_file(sample), {0}));
    ASSERT_EQ(zebfx({"--amiga", "own.wav", "from_wav"}).status, 0);
    EXPECT_TRUE(read_bytes(dir / "from_wav") == sample);

    // With the extension WAV a file without a header signature loses 44 bytes.
    write_bytes(dir / "bare.WAV", plus(Bytes(44, 0), plus(sample, {0})));
    ASSERT_EQ(zebfx({"bare.WAV", "from_bare"}).status, 0);
    EXPECT_TRUE(read_bytes(dir / "from_bare") == sample);
}

TEST_F(ZebfxTest, OutIsWrittenInTheFormItsExtensionNames)
{
    const Bytes sample = test_wave(3001);
    raw_file("in", sample);
    struct Form {
        const char* name;
        SaveForm form;
    };
    for (Form f : {Form{"a.wav", SaveForm::wav}, Form{"b.WAV", SaveForm::wav}, Form{"c.aif", SaveForm::aiff},
                   Form{"d.aiff", SaveForm::aiff}, Form{"e.fla", SaveForm::flac}, Form{"f.flac", SaveForm::flac},
                   Form{"g.smp", SaveForm::raw}, Form{"h", SaveForm::raw}}) {
        const ZebfxRun r = zebfx({"in", f.name});
        ASSERT_EQ(r.status, 0) << f.name << ": " << r.err;
        Bytes expected;
        ASSERT_TRUE(save_bytes(f.form, sample.data(), static_cast<uint16_t>(sample.size()), expected));
        EXPECT_TRUE(read_bytes(dir / f.name) == expected) << f.name;

        // Read back, a sound file gives the same samples again.
        if (f.form == SaveForm::aiff || f.form == SaveForm::flac) {
            ASSERT_EQ(zebfx({f.name, "back"}).status, 0);
            EXPECT_TRUE(read_bytes(dir / "back") == sample) << f.name;
        }
    }
}

TEST_F(ZebfxTest, StandardInputAndOutputCarryRawBytes)
{
    const Bytes sample = test_wave(5000);
    raw_file("in", sample);
    const ZebfxRun r = zebfx({"-", "-", "reverse"}, dir / "in");
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes reversed(sample.rbegin(), sample.rend());
    EXPECT_TRUE(Bytes(r.out.begin(), r.out.end()) == reversed);

    // A sound file on standard input is decoded, as any file that begins like one.
    write_bytes(dir / "own", plus(wav_file(sample), {0}));
    const ZebfxRun w = zebfx({"-", "-"}, dir / "own");
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_TRUE(Bytes(w.out.begin(), w.out.end()) == sample);
}

TEST_F(ZebfxTest, ALongSoundIsCutAndSaysSo)
{
    Bytes samples(70000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 5);
    Bytes file = wav_file(Bytes(samples.begin(), samples.begin() + 1));
    // The header ZEB writes holds 16 bits of length: this one says the whole.
    const uint32_t n = static_cast<uint32_t>(samples.size());
    for (int k = 0; k < 4; ++k) file[40 + k] = static_cast<uint8_t>(n >> (8 * k));
    file.resize(44);
    file = plus(plus(file, samples), {0});
    write_bytes(dir / "long.wav", file);
    const ZebfxRun r = zebfx({"long.wav", "out"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "zebfx: long.wav: cut to 5.49 seconds\n");
    EXPECT_TRUE(read_bytes(dir / "out") == Bytes(samples.begin(), samples.begin() + 65530));

    // Raw files are taken to 65,530 bytes without a word.
    write_bytes(dir / "long.raw", samples);
    const ZebfxRun raw = zebfx({"long.raw", "out2"});
    EXPECT_EQ(raw.err, "");
    EXPECT_EQ(read_bytes(dir / "out2").size(), 65530u);
}

}   // namespace
