// What zebfx reads of a file is bounded: sound files of 30 GB (a real
// sound, then a sparse tail) and endless standard input are read only as
// far as the sample needs, in a bounded amount of memory; and what goes
// wrong in a decoder is told in one line of zebfx's own.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

#include "zebfx_fixture.h"

namespace {

constexpr long MEMORY_MOST_KB = 200 * 1024;
constexpr std::uintmax_t HUGE_SIZE = 30ULL << 30;
constexpr long RAW_INPUT_MOST = 44 + 65535 + 1;   // a header, the longest sample, the byte left out

Bytes plus(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A second of a 440 Hz tone at half scale in `format`, made by libsndfile;
// empty when this libsndfile does not write it.
Bytes tone_file(const fs::path& path, int format, int rate)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    if (!sf_format_check(&info)) return {};
    SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
    if (sf == nullptr) return {};
    std::vector<float> tone(static_cast<std::size_t>(rate));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * double(i) / rate));
    sf_writef_float(sf, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(sf);
    return read_bytes(path);
}

// The file behind an ID3v2.3 tag holding a title: an MP3 as the loader takes one.
Bytes with_id3_tag(const Bytes& file)
{
    const Bytes frame = {'T', 'I', 'T', '2', 0, 0, 0, 5, 0, 0, 0, 't', 'o', 'n', 'e'};
    const Bytes tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, static_cast<uint8_t>(frame.size())};
    return plus(plus(tag, frame), file);
}

struct Sound {
    const char* name;
    int format;
};
const Sound SOUNDS[] = {
    {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},          {"tone.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
    {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
};

class Bounds : public ZebfxTest {
protected:
    // The sound `s` as the loader takes it ("" when it cannot be made here).
    bool make(const Sound& s, const fs::path& path)
    {
        Bytes b = tone_file(path, s.format, 44100);
        if (b.empty()) return false;
        if (s.format & SF_FORMAT_MPEG) b = with_id3_tag(b);
        write_bytes(path, b);
        return true;
    }
};

TEST_F(Bounds, SoundFilesOf30GBAreReadOnlyAsFarAsTheirSound)
{
    for (const Sound& s : SOUNDS) {
        SCOPED_TRACE(s.name);
        const fs::path small = dir / s.name;
        if (!make(s, small)) {
            std::printf("%s: this libsndfile does not write it\n", s.name);
            continue;
        }
        const ZebfxRun whole = zebfx({s.name, "small.smp"});
        ASSERT_EQ(whole.status, 0) << whole.err;
        const Bytes expected = read_bytes(dir / "small.smp");
        ASSERT_GT(expected.size(), 10000u);

        const fs::path huge = dir / (std::string("huge-") + s.name);
        fs::copy_file(small, huge);
        fs::resize_file(huge, HUGE_SIZE);
        const ZebfxRun r = zebfx({huge.filename().string(), "huge.smp"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "") << "nothing from the decoders either";
        EXPECT_LE(r.peak_kb, MEMORY_MOST_KB);
        EXPECT_TRUE(read_bytes(dir / "huge.smp") == expected) << "the sound at its start, the tail unread";
        fs::remove(huge);
    }
}

TEST_F(Bounds, StandardInputIsReadNoFurtherThanTheSampleNeeds)
{
    // Raw input: a header's worth, the longest sample and one byte at most.
    const fs::path zeros = dir / "zeros";
    write_bytes(zeros, Bytes(1 << 20, 0));
    const int fd = ::open(zeros.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const ZebfxRun raw = zebfx({"-", "out.smp"}, "", fd);
    const off_t read_to = ::lseek(fd, 0, SEEK_CUR);
    ::close(fd);
    EXPECT_EQ(raw.status, 0) << raw.err;
    EXPECT_LE(read_to, RAW_INPUT_MOST);
    EXPECT_TRUE(read_bytes(dir / "out.smp") == Bytes(65530, 0));

    // Input without an end: the same.
    const ZebfxRun endless = zebfx({"-", "endless.smp"}, "/dev/zero");
    EXPECT_EQ(endless.status, 0) << endless.err;
    EXPECT_LE(endless.peak_kb, MEMORY_MOST_KB);
    EXPECT_TRUE(read_bytes(dir / "endless.smp") == Bytes(65530, 0));

    // A sound file is read as far as its sound, with a tail of 100 MB behind it.
    const fs::path ogg = dir / "tone.ogg";
    if (!make(SOUNDS[3], ogg)) GTEST_SKIP() << "this libsndfile writes no Ogg";
    ASSERT_EQ(zebfx({"tone.ogg", "file.smp"}).status, 0);
    const fs::path tailed = dir / "tailed.ogg";
    fs::copy_file(ogg, tailed);
    fs::resize_file(tailed, 100 << 20);
    const ZebfxRun sound = zebfx({"-", "stdin.smp"}, tailed);
    EXPECT_EQ(sound.status, 0) << sound.err;
    EXPECT_LE(sound.peak_kb, MEMORY_MOST_KB);
    EXPECT_TRUE(read_bytes(dir / "stdin.smp") == read_bytes(dir / "file.smp"));

    // A WAV file longer than what is read of a sound on standard input
    // loads its start: 16-bit silence at 12,000 Hz, 100 MB of it.
    const uint32_t data = 100 << 20;
    const Bytes header = {'R',
                          'I',
                          'F',
                          'F',
                          0,
                          0,
                          0,
                          0,
                          'W',
                          'A',
                          'V',
                          'E',
                          'f',
                          'm',
                          't',
                          ' ',
                          16,
                          0,
                          0,
                          0,
                          1,
                          0,
                          1,
                          0,
                          0xE0,
                          0x2E,
                          0,
                          0,
                          0xC0,
                          0x5D,
                          0,
                          0,
                          2,
                          0,
                          16,
                          0,
                          'd',
                          'a',
                          't',
                          'a',
                          static_cast<uint8_t>(data),
                          static_cast<uint8_t>(data >> 8),
                          static_cast<uint8_t>(data >> 16),
                          static_cast<uint8_t>(data >> 24)};
    write_bytes(dir / "long.wav", header);
    fs::resize_file(dir / "long.wav", header.size() + data);
    const ZebfxRun wav = zebfx({"-", "long.smp"}, dir / "long.wav");
    EXPECT_EQ(wav.status, 0) << wav.err;
    EXPECT_EQ(wav.err, "zebfx: standard input: cut to 5.49 seconds\n");
    EXPECT_LE(wav.peak_kb, MEMORY_MOST_KB);
    EXPECT_TRUE(read_bytes(dir / "long.smp") == Bytes(65530, 128));
}

// A file `from`, with the bytes at the places `at` (a part of the file) set.
Bytes patched(Bytes from, std::size_t at, const Bytes& bytes)
{
    std::copy(bytes.begin(), bytes.end(), from.begin() + static_cast<long>(at));
    return from;
}

std::size_t find(const Bytes& b, const char* four)
{
    for (std::size_t i = 0; i + 4 <= b.size(); ++i)
        if (std::memcmp(&b[i], four, 4) == 0) return i;
    return 0;
}

TEST_F(Bounds, DecoderTroubleIsOneLineInZebfxsOwnWords)
{
    const Bytes wav = tone_file(dir / "src.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050);
    const Bytes aiff = tone_file(dir / "src.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 22050);
    const std::size_t fmt = find(wav, "fmt ") + 8, comm = find(aiff, "COMM") + 8;
    ASSERT_GT(fmt, 8u);
    ASSERT_GT(comm, 8u);
    struct Case {
        const char* name;
        Bytes file;
        std::string message;
    };
    const Case cases[] = {
        {"rate0.wav", patched(wav, fmt + 4, {0, 0, 0, 0}), "the file gives a rate of 0 Hz"},
        {"rate9.wav", patched(wav, fmt + 4, {9, 0, 0, 0}), "the file gives a rate of 9 Hz"},
        {"float8.wav", patched(patched(wav, fmt, {3, 0}), fmt + 14, {8, 0}),
         "its samples are 8-bit floating point, a form no sound file holds"},
        {"rate0.aiff", patched(aiff, comm + 8, Bytes(10, 0)), "the file gives a rate of 0 Hz"},
        {"nan.aiff", patched(aiff, comm + 8, {0x7F, 0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 0}),
         "the file gives a rate that is not a number"},
        {"noise.wav", plus({'R', 'I', 'F', 'F', 0, 0, 1, 0, 'W', 'A', 'V', 'E'}, Bytes(3000, 0x41)),
         "not a sound file this editor reads (libsndfile: Error in WAV file. No 'data' chunk marker)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(dir / c.name, c.file);
        const ZebfxRun r = zebfx({c.name, "out"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "zebfx: error opening " + std::string(c.name) + ": " + c.message + "\n");
    }
    const ZebfxRun empty_out = zebfx({"src.wav", ""});
    EXPECT_EQ(empty_out.status, 2);
    EXPECT_EQ(empty_out.err, "zebfx: OUT is an empty name: name a file, or - for standard output\n");
    const ZebfxRun empty_in = zebfx({"", "out"});
    EXPECT_EQ(empty_in.status, 1);
    EXPECT_EQ(empty_in.err, "zebfx: error opening a file of no name: an empty name names no file\n");

    // Damaged MP3 files: libmpg123 has its say on none of them; each loads,
    // or is refused in one line.
    const Bytes mp3 = tone_file(dir / "src.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100);
    if (mp3.empty()) GTEST_SKIP() << "this libsndfile writes no MP3";
    const Bytes tagged = with_id3_tag(mp3);
    std::mt19937 random(26);
    int refused = 0;
    for (int k = 0; k < 60; ++k) {
        Bytes b = tagged;
        const int flips = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < flips; ++i) b[25 + random() % (b.size() - 25)] = static_cast<uint8_t>(random());
        if (k % 3 == 0) b.resize(30 + random() % (b.size() - 30));
        const std::string name = "damaged" + std::to_string(k) + ".mp3";
        write_bytes(dir / name, b);
        const ZebfxRun r = zebfx({name, "out"});
        SCOPED_TRACE(name);
        if (r.status == 0) {
            EXPECT_EQ(r.err, "");
        } else {
            ++refused;
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err.rfind("zebfx: error opening " + name + ": ", 0), 0u) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
    EXPECT_GT(refused, 0);
}

}   // namespace
