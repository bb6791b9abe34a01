// IN and OUT as the editor's "Load file" and "Save file" take them: raw
// and AMIGA samples, WAV files of ZEB's own form and others, the sound
// files it writes, standard input and output, the cut of a long sound.
#include "files/forms/save_bytes.h"
#include "files/forms/wav_header.h"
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

    // A WAV file of ZEB's own form is a raw sample behind its header: --amiga
    // makes it unsigned too; a sound file is unsigned once decoded.
    write_bytes(dir / "own.wav", plus(wav_file(sample), {0}));
    ASSERT_EQ(zebfx({"--amiga", "own.wav", "from_wav"}).status, 0);
    EXPECT_TRUE(read_bytes(dir / "from_wav") == turned);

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
    // ZEB's own form is read as every WAV file: 65,530 bytes of the file, its header among them.
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(read_bytes(dir / "out") == Bytes(samples.begin(), samples.begin() + 65486));

    // A decoded sound longer than 65,530 samples is cut with a word: 16-bit
    // mono at 11,932 Hz, each value one of the samples above.
    Bytes pcm16;
    for (uint8_t v : samples) {
        const uint16_t x = static_cast<uint16_t>((v - 128) * 256);
        pcm16.push_back(static_cast<uint8_t>(x));
        pcm16.push_back(static_cast<uint8_t>(x >> 8));
    }
    const uint32_t bytes = static_cast<uint32_t>(pcm16.size());
    Bytes header = {'R', 'I', 'F', 'F', 0,    0,    0, 0, 'W',  'A',  'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0,   0,
                    1,   0,   1,   0,   0x9C, 0x2E, 0, 0, 0x38, 0x5D, 0,   0,   2,   0,   16,  0,   'd', 'a', 't', 'a'};
    for (int k = 0; k < 4; ++k) header.push_back(static_cast<uint8_t>(bytes >> (8 * k)));
    write_bytes(dir / "long16.wav", plus(header, pcm16));
    const ZebfxRun decoded = zebfx({"long16.wav", "out16"});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(decoded.err, "zebfx: long16.wav: cut to 5.49 seconds\n");
    EXPECT_TRUE(read_bytes(dir / "out16") == Bytes(samples.begin(), samples.begin() + 65530));

    // Raw files are taken to 65,530 bytes without a word.
    write_bytes(dir / "long.raw", samples);
    const ZebfxRun raw = zebfx({"long.raw", "out2"});
    EXPECT_EQ(raw.err, "");
    EXPECT_EQ(read_bytes(dir / "out2").size(), 65530u);
}

}   // namespace

namespace {

// Standard output of a run that succeeded quietly.
Bytes run_out(const ZebfxRun& r)
{
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return Bytes(r.out.begin(), r.out.end());
}

}   // namespace

TEST_F(ZebfxTest, FilesInTheEditorsOwnFormsReadAsTheyAlwaysWere)
{
    // A WAV of ZEB's own form, made by zebfx, mixed to its last byte.
    write_bytes(dir / "z10.SMP", Bytes(11, 0));
    ASSERT_EQ(zebfx({"z10.SMP", "z10.wav"}).status, 0);
    ASSERT_EQ(read_bytes(dir / "z10.wav").size(), 44u + 10);
    write_bytes(dir / "s20.SMP", Bytes(21, 200));
    Bytes mixed(10, 100);
    mixed.resize(20, 200);
    EXPECT_TRUE(run_out(zebfx({"s20.SMP", "-", "mix=z10.wav"})) == mixed);
    // In AMIGA mode as stored too.
    EXPECT_TRUE(run_out(zebfx({"--amiga", "z10.SMP", "-", "mix=z10.wav"})) == Bytes(10, 64));

    // A 65,530-sample sample saved as WAV (65,574 bytes) loads as 65,486:
    // 65,530 bytes of the file, less the header.
    write_bytes(dir / "long.SMP", Bytes(65531, 77));
    ASSERT_EQ(zebfx({"long.SMP", "long.wav"}).status, 0);
    ASSERT_EQ(read_bytes(dir / "long.wav").size(), 65574u);
    EXPECT_TRUE(run_out(zebfx({"long.wav", "-"})) == Bytes(65486, 77));

    // Raw samples whose first bytes look like a container load raw.
    struct Raw {
        const char* name;
        Bytes bytes;
    };
    const Raw raws[] = {
        {"id3.SMP", {'I', 'D', '3', 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {"ogg.SMP", {'O', 'g', 'g', 'S', 0x80, 0x80, 0x80, 0x80, 0x80}},
        {"flac.SMP", {'f', 'L', 'a', 'C', 0x80, 0x80, 0x80, 0x80, 0x80}},
        {"flac", {'f', 'L', 'a', 'C', 0x80, 0x80, 0x80, 0x80, 0x80}},
        {"damaged.smp",
         plus({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 2}, Bytes(40, 9))},
    };
    for (const Raw& r : raws) {
        SCOPED_TRACE(r.name);
        write_bytes(dir / r.name, r.bytes);
        EXPECT_TRUE(run_out(zebfx({r.name, "-"})) == Bytes(r.bytes.begin(), r.bytes.end() - 1));
        // Under a sound file's extension it stays refused.
        const std::string as_sound = std::string(r.name) + ".ogg";
        write_bytes(dir / as_sound, r.bytes);
        const ZebfxRun refused = zebfx({as_sound, "-"});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err.rfind("zebfx: error opening " + as_sound + ": ", 0), 0u) << refused.err;
    }
    // On standard input too: it has no extension.
    write_bytes(dir / "id3 in", raws[0].bytes);
    EXPECT_TRUE(run_out(zebfx({"-", "-"}, dir / "id3 in")) == Bytes(raws[0].bytes.begin(), raws[0].bytes.end() - 1));

    // AMIGA mode makes an own-form WAV's bytes unsigned: 0 0 0 0 loads as 128 128 128.
    write_bytes(dir / "m.SMP", Bytes(5, 0));
    ASSERT_EQ(zebfx({"m.SMP", "m.wav"}).status, 0);
    EXPECT_TRUE(run_out(zebfx({"--amiga", "m.wav", "-"})) == Bytes(3, 128));
}
