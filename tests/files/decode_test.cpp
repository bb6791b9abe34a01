// Loading sound files as today's tools write them, as a user does it: WAV
// in its common forms, RF64, AIFF, AIFC, FLAC, Ogg Vorbis and MP3 behind an
// ID3 tag are decoded by their content whatever the extension and sample
// mode; damaged ones change nothing; files that only look like one load raw.
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <random>

#include "core/state/state.h"
#include "editor_fixture.h"
#include "files/forms/sample_decode.h"
#include "files/forms/wav_header.h"

namespace {
// The rate the loader converts to, as sox is asked for it.
const std::string PLAYBACK = "11932";
// A sweep and two tones, a little below full scale, one per channel.
const std::string SIGNAL = "synth 0.8 sine 200:3500 sine 440 sine 1000 gain -2";

bool have_sox() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

using Bytes = std::vector<uint8_t>;

void put_le32(Bytes& b, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t le32(const Bytes& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint32_t be32(const Bytes& b, std::size_t at)
{
    return uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Bytes of a literal that may hold NULs.
template <std::size_t N>
Bytes literal(const char (&s)[N])
{
    return Bytes(s, s + N - 1);
}
Bytes cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes slice(const Bytes& b, std::size_t from, std::size_t count)
{
    return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + count));
}

// A RIFF or AIFF chunk as it stands in a file: id, size, body, pad byte.
struct Chunk {
    std::string id;
    Bytes body;
};

Bytes chunk_bytes(const Chunk& c, bool big_endian = false)
{
    Bytes out = text(c.id);
    const uint32_t n = static_cast<uint32_t>(c.body.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (big_endian ? 24 - 8 * i : 8 * i)));
    out = cat(out, c.body);
    if (n & 1) out.push_back(0);
    return out;
}

// The chunks of a well-formed RIFF/WAVE or FORM/AIFF file.
std::vector<Chunk> chunks_of(const Bytes& file)
{
    const bool big = std::memcmp(file.data(), "FORM", 4) == 0;
    std::vector<Chunk> out;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const uint32_t n = big ? be32(file, at + 4) : le32(file, at + 4);
        out.push_back({std::string(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4),
                       slice(file, at + 8, std::min<std::size_t>(n, file.size() - at - 8))});
        at += 8 + n + (n & 1);
    }
    return out;
}

Bytes form_file(const char* form, const char* kind, const std::vector<Chunk>& chunks, bool big = false)
{
    Bytes body = text(kind);
    for (const Chunk& c : chunks) body = cat(body, chunk_bytes(c, big));
    Bytes out = chunk_bytes({form, body}, big);
    return out;
}

Bytes fmt_body(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits)
{
    Bytes b(16);
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    b[0] = static_cast<uint8_t>(format);
    b[1] = static_cast<uint8_t>(format >> 8);
    b[2] = static_cast<uint8_t>(channels);
    put_le32(b, 4, rate);
    put_le32(b, 8, rate * align);
    b[12] = static_cast<uint8_t>(align);
    b[14] = static_cast<uint8_t>(bits);
    return b;
}

// A WAV file of 16-bit samples (frames of interleaved channels).
Bytes wav16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    Bytes data;
    for (int16_t s : samples) {
        data.push_back(static_cast<uint8_t>(s));
        data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return form_file("RIFF", "WAVE", {{"fmt ", fmt_body(1, channels, rate, 16)}, {"data", data}});
}

// The WAV file with a LIST INFO comment chunk before its data chunk.
Bytes with_list_chunk(const Bytes& wav)
{
    std::vector<Chunk> chunks = chunks_of(wav);
    const Chunk comment{"ICMT", text(std::string("made for ZEB's loader test") + '\0')};
    const Chunk list{"LIST", cat(text("INFO"), chunk_bytes(comment))};
    chunks.insert(chunks.end() - 1, list);
    return form_file("RIFF", "WAVE", chunks);
}

// The WAV file with a LIST INFO chunk after its data chunk, as some tools put their notes.
Bytes with_list_after_data(const Bytes& wav)
{
    std::vector<Chunk> chunks = chunks_of(wav);
    const Chunk comment{"ICMT", text(std::string("notes at the end") + '\0')};
    chunks.push_back({"LIST", cat(text("INFO"), chunk_bytes(comment))});
    return form_file("RIFF", "WAVE", chunks);
}

// The WAV file as RF64: sizes in a ds64 chunk, 0xFFFFFFFF in the fields.
Bytes as_rf64(const Bytes& wav)
{
    const std::vector<Chunk> chunks = chunks_of(wav);
    const Chunk& fmt = chunks.at(0);
    const Chunk& data = chunks.back();
    Bytes ds64(28);
    put_le32(ds64, 0, static_cast<uint32_t>(wav.size() - 8 + 36));
    put_le32(ds64, 8, static_cast<uint32_t>(data.body.size()));
    const uint16_t align = static_cast<uint16_t>(fmt.body[12] | fmt.body[13] << 8);
    put_le32(ds64, 16, static_cast<uint32_t>(data.body.size() / align));
    Bytes out = cat(text("RF64"), Bytes(4, 0xFF));
    out = cat(out, text("WAVE"));
    out = cat(out, chunk_bytes({"ds64", ds64}));
    out = cat(out, chunk_bytes(fmt));
    out = cat(out, text("data"));
    out = cat(out, Bytes(4, 0xFF));
    return cat(out, data.body);
}

// The file behind an ID3v2.3 tag holding a title.
Bytes with_id3_tag(const Bytes& file)
{
    const Bytes title = cat(Bytes{0}, text("tone"));
    Bytes frame = cat(text("TIT2"), Bytes{0, 0, 0, static_cast<uint8_t>(title.size()), 0, 0});
    frame = cat(frame, title);
    const uint32_t n = static_cast<uint32_t>(frame.size());
    Bytes tag =
        cat(text("ID3"), Bytes{3, 0, 0, static_cast<uint8_t>(n >> 21 & 0x7F), static_cast<uint8_t>(n >> 14 & 0x7F),
                               static_cast<uint8_t>(n >> 7 & 0x7F), static_cast<uint8_t>(n & 0x7F)});
    return cat(cat(tag, frame), file);
}

// What sox makes of `in`, 8-bit unsigned mono at the playback rate (or at
// the file's own rate), with any further effects.
Bytes sox_reference(const fs::path& in, const fs::path& out, bool convert_rate, const std::string& effects = "")
{
    const std::string rate = convert_rate ? " -r " + PLAYBACK : "";
    if (!sox("'" + in.string() + "'" + rate + " -c 1 -b 8 -e unsigned-integer -t raw '" + out.string() + "' " +
             effects))
        return {};
    return read_bytes(out);
}

// The share of places where `a` and `b` are at most one step apart.
double share_within_one(const Bytes& a, const Bytes& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    if (n == 0) return 0;
    std::size_t close = 0;
    for (std::size_t i = 0; i < n; ++i) close += std::abs(int(a[i]) - int(b[i])) <= 1;
    return static_cast<double>(close) / static_cast<double>(n);
}

class Decode : public EditorTest {
protected:
    void SetUp() override
    {
        if (!have_sox()) GTEST_SKIP() << "sox is not installed";
    }
    // Leaves the sample directory empty for the next file.
    void clear_samples()
    {
        for (const auto& e : fs::directory_iterator(samples)) fs::remove_all(e.path());
    }
    fs::path made(const std::string& name, const std::string& format)
    {
        const fs::path p = samples / name;
        EXPECT_TRUE(sox("-n " + format + " '" + p.string() + "' " + SIGNAL)) << name;
        return p;
    }
    bool said(const std::string& what) { return host->output().find(what) != std::string::npos; }
};

Bytes (*const UNCHANGED)(const Bytes&) = nullptr;
}   // namespace

TEST_F(Decode, FilesFromSoxLoadAsSoxConvertsThem)
{
    enum Kind {
        CONVERTED,    // within one step of sox's conversion to 11,932 Hz
        KEPT_RATE,    // within 1 % of the playback rate: only turned to 8-bit mono
        OWN_FORM,     // ZEB's own 44-byte form: the stored bytes, all but the file's last
        DATA_BYTES,   // 8-bit mono at 12,000 behind other chunks: every stored byte
    };
    struct Case {
        const char* name;
        const char* format;   // sox's output options
        Kind kind;
        Bytes (*rewrite)(const Bytes&);   // the file as loaded, from sox's file
    };
    const Case cases[] = {
        {"u8-11932.wav", "-r 11932 -b 8 -e unsigned-integer -c 1", OWN_FORM, UNCHANGED},
        {"u8-12000.wav", "-r 12000 -b 8 -e unsigned-integer -c 1", OWN_FORM, UNCHANGED},
        {"u8-22050.wav", "-r 22050 -b 8 -e unsigned-integer -c 1", CONVERTED, UNCHANGED},
        {"s16-44100-stereo.wav", "-r 44100 -b 16 -e signed-integer -c 2", CONVERTED, UNCHANGED},
        {"s16-12000.wav", "-r 12000 -b 16 -e signed-integer -c 1", KEPT_RATE, UNCHANGED},
        {"s24-48000.wav", "-r 48000 -b 24 -e signed-integer -c 1", CONVERTED, UNCHANGED},
        {"f32-48000-stereo.wav", "-r 48000 -b 32 -e floating-point -c 2", CONVERTED, UNCHANGED},
        {"extensible-3ch.wav", "-r 32000 -b 16 -e signed-integer -c 3", CONVERTED, UNCHANGED},
        {"list-info-u8.wav", "-r 12000 -b 8 -e unsigned-integer -c 1", DATA_BYTES, with_list_chunk},
        {"list-info-s16.wav", "-r 22050 -b 16 -e signed-integer -c 1", CONVERTED, with_list_chunk},
        {"list-after-data-s16.wav", "-r 44100 -b 16 -e signed-integer -c 2", CONVERTED, with_list_after_data},
        {"rf64-s16.wav", "-r 16000 -b 16 -e signed-integer -c 2", CONVERTED, as_rf64},
        {"s16.aiff", "-r 44100 -b 16 -e signed-integer -c 1", CONVERTED, UNCHANGED},
        {"s16-stereo.aifc", "-t aifc -r 22050 -b 16 -e signed-integer -c 2", CONVERTED, UNCHANGED},
        {"s16-stereo.flac", "-r 44100 -b 16 -c 2", CONVERTED, UNCHANGED},
        {"vorbis.ogg", "-r 44100 -c 2", CONVERTED, UNCHANGED},
    };
    launch(0, "*");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_samples();
        const fs::path file = made(c.name, c.format);
        const Bytes made_bytes = read_bytes(file);
        const Bytes reference = sox_reference(file, tree.path() / "reference.raw", c.kind == CONVERTED);
        ASSERT_FALSE(reference.empty());
        if (c.rewrite) TempTree::write(file, c.rewrite(made_bytes));
        if (std::string(c.name).starts_with("extensible")) {
            ASSERT_EQ(made_bytes[20] | made_bytes[21] << 8, 0xFFFE);
        }

        load_row(2);
        ASSERT_EQ(name(), c.name);
        EXPECT_FALSE(said("Error")) << host->output();
        EXPECT_NEAR(double(length), double(reference.size()), 1.0);
        EXPECT_GE(share_within_one(sample(), reference), 0.99);
        const Bytes loaded = read_bytes(file);
        if (c.kind == OWN_FORM) {
            ASSERT_EQ(le32(loaded, 40) + 44, loaded.size());   // sox's data chunk ends the file
            EXPECT_EQ(sample(), slice(loaded, 44, loaded.size() - 45));
        } else if (c.kind == DATA_BYTES) {
            EXPECT_EQ(sample(), chunks_of(loaded).back().body);
        }
    }
}

TEST_F(Decode, ContentDecidesWhateverTheExtensionAndSampleMode)
{
    // 16-bit at 11,932 a second: kept at its rate, each value rounded to the
    // nearest step (halves up), so the bytes are known exactly. An AMIGA
    // sample mode does not make them signed, nor does "SMP" make them raw.
    const std::vector<int16_t> values = {0, -128, -129, 127, 128, 255, -32768, 32767, 16384, -16384, 1000};
    const Bytes expected = {128, 128, 127, 128, 129, 129, 0, 255, 192, 64, 132};
    tree.file("samples/tone.smp", with_list_chunk(wav16(1, 11932, values)));
    launch(1, "SMP");
    load_row(2);
    EXPECT_EQ(name(), "tone.smp");
    EXPECT_EQ(sample(), expected);
    // The header held is the one a save writes for the sample as it is now.
    const auto header = wav_header_bytes(length);
    EXPECT_EQ(Bytes(wav_header, wav_header + 44), Bytes(header.begin(), header.end()));
    save_as("OUT");
    EXPECT_EQ(read_bytes(samples / "OUT.SMP"), expected);

    // Stereo is averaged: opposite channels cancel to exactly 128.
    tree.file("samples/u-stereo.smp", wav16(2, 12000, {1000, -1000, 32767, -32767, 256, 256}));
    load_row(4);
    EXPECT_EQ(name(), "u-stereo.smp");
    EXPECT_EQ(sample(), (Bytes{128, 128, 129}));
}

TEST(DecodeConversion, FloatSamplesAreRoundedAndClamped)
{
    const float values[] = {0.0f,
                            2.0f,
                            -3.0f,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            0.5f,
                            -0.5f,
                            1.0f / 256,
                            -1.0f / 256,
                            1.0f};
    const Bytes expected = {128, 255, 0, 128, 255, 192, 64, 129, 128, 255};
    Bytes data(sizeof values);
    std::memcpy(data.data(), values, sizeof values);
    FileBytes file = memory_file(form_file("RIFF", "WAVE", {{"fmt ", fmt_body(3, 1, 11932, 32)}, {"data", data}}));
    const Decoded d = decode_container(file);
    ASSERT_TRUE(d.ok) << d.reason;
    EXPECT_EQ(d.samples, expected);
}

TEST_F(Decode, DamagedFilesChangeNothing)
{
    struct Source {
        const char* name;
        const char* format;
    };
    const Source sources[] = {
        {"wav", "-r 22050 -b 16 -e signed-integer -c 2"},
        {"aiff", "-r 22050 -b 16 -e signed-integer -c 1"},
        {"aifc", "-t aifc -r 22050 -b 16 -e signed-integer -c 1"},
        {"flac", "-r 22050 -b 16 -c 1"},
        {"ogg", "-r 22050 -c 1"},
    };
    std::map<std::string, Bytes> good;
    for (const Source& s : sources) {
        const fs::path p = made(std::string("src.") + s.name, s.format);
        good[s.name] = read_bytes(p);
        fs::remove(p);
    }
    good["rf64"] = as_rf64(good["wav"]);
    // A FLAC stream's first metadata block, STREAMINFO, cut to 2 bytes.
    auto short_streaminfo = [](Bytes f) {
        const Bytes rest = slice(f, 8 + 34, f.size() - 8 - 34);
        f.resize(10);
        f[5] = f[6] = 0;
        f[7] = 2;
        return cat(f, rest);
    };
    // The format chunk ("fmt ", "COMM") cut to 2 bytes, the sizes around it kept true.
    auto short_format_chunk = [](const Bytes& f, const char* id) {
        const bool big = std::memcmp(f.data(), "FORM", 4) == 0;
        for (std::size_t at = 12; at + 8 <= f.size();) {
            const uint32_t n = big ? be32(f, at + 4) : le32(f, at + 4);
            if (std::memcmp(&f[at], id, 4) == 0) {
                Bytes out = cat(slice(f, 0, at), chunk_bytes({id, slice(f, at + 8, 2)}, big));
                out = cat(out, slice(f, at + 8 + n + (n & 1), f.size() - (at + 8 + n + (n & 1))));
                if (std::memcmp(f.data(), "RF64", 4) != 0) {
                    const uint32_t size = static_cast<uint32_t>(out.size() - 8);
                    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(size >> (big ? 24 - 8 * i : 8 * i));
                }
                return out;
            }
            at += 8 + n + (n & 1);
        }
        return Bytes();
    };
    std::mt19937 random(7);
    auto noise = [&](const char* signature) {
        Bytes b = text(signature);
        if (b.size() == 8) b.insert(b.begin() + 4, 4, 0x33);   // a size, then the kind
        for (int i = 0; i < 4000; ++i) b.push_back(static_cast<uint8_t>(random()));
        return b;
    };
    auto first = [](const Bytes& f, std::size_t n) { return slice(f, 0, n); };
    struct Case {
        std::string name;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {"wav header cut.wav", first(good["wav"], 30)},
        {"wav data past the end.wav", first(good["wav"], good["wav"].size() * 2 / 3)},
        {"wav fmt of 2 bytes.wav", short_format_chunk(good["wav"], "fmt ")},
        {"wav noise.wav", noise("RIFFWAVE")},
        {"rf64 header cut.wav", first(good["rf64"], 40)},
        {"rf64 data past the end.wav", first(good["rf64"], good["rf64"].size() * 2 / 3)},
        {"rf64 fmt of 2 bytes.wav", short_format_chunk(good["rf64"], "fmt ")},
        {"rf64 noise.wav", noise("RF64WAVE")},
        {"aiff header cut.aiff", first(good["aiff"], 30)},
        {"aiff data past the end.aiff", first(good["aiff"], good["aiff"].size() * 2 / 3)},
        {"aiff COMM of 2 bytes.aiff", short_format_chunk(good["aiff"], "COMM")},
        {"aiff noise.aiff", noise("FORMAIFF")},
        {"aifc header cut.aifc", first(good["aifc"], 30)},
        {"aifc data past the end.aifc", first(good["aifc"], good["aifc"].size() * 2 / 3)},
        {"aifc COMM of 2 bytes.aifc", short_format_chunk(good["aifc"], "COMM")},
        {"aifc noise.aifc", noise("FORMAIFC")},
        {"flac header cut.flac", first(good["flac"], 30)},
        {"flac stream cut.flac", first(good["flac"], good["flac"].size() * 2 / 3)},
        {"flac STREAMINFO of 2 bytes.flac", short_streaminfo(good["flac"])},
        {"flac noise.flac", noise("fLaC")},
        {"ogg header cut.ogg", first(good["ogg"], 30)},
        {"ogg stream cut.ogg", first(good["ogg"], good["ogg"].size() * 2 / 3)},
        {"ogg last byte gone.ogg", first(good["ogg"], good["ogg"].size() - 1)},
        {"ogg noise.ogg", noise("OggS")},
        {"id3 tag cut.mp3", first(with_id3_tag(Bytes(2000, 0)), 12)},
        {"id3 noise.mp3", noise("ID3")},
    };
    // Under a sound file's extension (here WAV, which lists "*.wav"), each
    // is refused and the sample stays as it was.
    tree.file("samples/a-good.wav", Bytes(44 + 2001, 77));
    launch(0, "WAV");
    load_row(2);
    click(MENU_X, rig::menu_y(rig::Menu::main, "pan right"));
    ASSERT_EQ(wave_pos, 320);
    const Bytes header_before(wav_header, wav_header + sizeof wav_header);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty());
        for (const auto& e : fs::directory_iterator(samples))
            if (e.path().filename() != "a-good.wav") fs::remove(e.path());
        const std::string file = "b " + c.name + ".wav";
        tree.file("samples/" + file, c.file);
        load_row(3);
        EXPECT_TRUE(said("Error opening " + file + ": ")) << host->output();
        EXPECT_EQ(name(), "a-good.wav");
        EXPECT_EQ(length, 2000);
        EXPECT_EQ(wave_pos, 320);
        EXPECT_EQ(sample(), Bytes(2000, 77));
        EXPECT_EQ(Bytes(wav_header, wav_header + sizeof wav_header), header_before);
    }
    // Under a raw extension, each loads raw: a raw sample's first bytes can be anything.
    launch(0, "*");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_samples();
        tree.file("samples/" + c.name, c.file);
        load_row(2);
        EXPECT_EQ(name(), c.name);
        EXPECT_EQ(sample(), slice(c.file, 0, std::min<std::size_t>(c.file.size() - 1, 65530)));
    }
    // Whole, each of them loads.
    for (const auto& [kind, bytes] : good) {
        SCOPED_TRACE(kind);
        clear_samples();
        tree.file("samples/whole " + kind + ".wav", bytes);
        load_row(2);
        EXPECT_EQ(name(), "whole " + kind + ".wav");
        EXPECT_GT(length, 3000);
    }
}

TEST_F(Decode, FilesThatOnlyLookLikeContainersLoadRaw)
{
    struct Case {
        const char* name;
        Bytes head;
    };
    const Case cases[] = {
        {"a-mpeg-frame.smp", {0xFF, 0xFB, 0x90, 0x64, 0x00, 0x00}},   // an MP3 frame header, no ID3 tag
        {"b-riff-avi.smp", literal("RIFF\x10\0\0\0AVI LIST")},
        {"c-riff-short.smp", literal("RIFF\x10\0\0\0WAV")},
        {"d-rifx.smp", literal("RIFX\x10\0\0\0WAVEfmt ")},
        {"e-form-8svx.smp", literal("FORM\0\0\0\x10"
                                    "8SVXVHDR")},
        {"f-flac-lower.smp", literal("flac")},
        {"g-ogg-short.smp", literal("Ogg")},
        {"h-id2.smp", literal("ID2\x03")},
    };
    for (const Case& c : cases) {
        Bytes b = c.head;
        for (int i = 0; i < 300; ++i) b.push_back(static_cast<uint8_t>(i * 13));
        tree.file(std::string("samples/") + c.name, b);
    }
    launch(0, "SMP");
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        load_row(2 + static_cast<int>(k));
        ASSERT_EQ(name(), cases[k].name);
        const Bytes file = read_bytes(samples / cases[k].name);
        EXPECT_EQ(sample(), slice(file, 0, file.size() - 1));
    }
    EXPECT_FALSE(said("Error")) << host->output();
}

TEST_F(Decode, MpegBehindAnId3TagIsDecoded)
{
    // libsndfile writes MP3 (through LAME) where it was built to.
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    if (!sf_format_check(&info)) GTEST_SKIP() << "this libsndfile writes no MP3";
    const fs::path plain = tree.path() / "plain.mp3";
    SNDFILE* sf = sf_open(plain.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    std::vector<float> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * double(i) / 44100.0));
    sf_writef_float(sf, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(sf);

    const Bytes mp3 = read_bytes(plain);
    ASSERT_EQ(mp3[0], 0xFF);   // a bare MPEG stream: it loads raw
    tree.file("samples/a-bare.mp3", mp3);
    tree.file("samples/b-tagged.mp3", with_id3_tag(mp3));
    launch(0, "MP3");
    load_row(2);
    EXPECT_EQ(sample(), slice(mp3, 0, mp3.size() - 1));
    load_row(3);
    EXPECT_EQ(name(), "b-tagged.mp3");
    EXPECT_FALSE(said("Error")) << host->output();
    // One second of a 440 Hz tone at half scale, at the playback rate.
    EXPECT_NEAR(double(length), PLAYBACK_RATE, 1200.0);
    const Bytes s = sample();
    int low = 255, high = 0, rises = 0;
    for (std::size_t i = 2000; i + 2000 < s.size(); ++i) {
        low = std::min<int>(low, s[i]);
        high = std::max<int>(high, s[i]);
        rises += s[i - 1] < 128 && s[i] >= 128;
    }
    EXPECT_NEAR(low, 64, 3);
    EXPECT_NEAR(high, 192, 3);
    const double seconds = double(s.size() - 4000) / PLAYBACK_RATE;
    EXPECT_NEAR(rises / seconds, 440.0, 3.0);
}

TEST_F(Decode, LongFilesAreCutWithAMessage)
{
    // Ten minutes of 44.1 kHz stereo: only the first 5.49 seconds are taken.
    const fs::path big = samples / "ten minutes.wav";
    ASSERT_TRUE(sox("-n -r 44100 -b 16 -e signed-integer -c 2 '" + big.string() +
                    "' synth 600 sine 200:3000 sine 500 gain -3"));
    const Bytes reference = sox_reference(big, tree.path() / "reference.raw", true, "trim 0 5.492");
    launch(0, "WAV");
    load_row(2);
    EXPECT_EQ(length, 65530);
    EXPECT_TRUE(said("ten minutes.wav: cut to 5.49 seconds\n")) << host->output();
    EXPECT_GE(share_within_one(sample(), reference), 0.99);

    // At the edge: a sound of exactly 65,530 samples is whole, one more is
    // cut. A WAV file of ZEB's own form is read as every WAV file: 65,530
    // bytes of the file, less its header, without a word.
    struct Case {
        const char* name;
        Bytes file;
        bool cut;
        uint16_t length;
    };
    const std::vector<int16_t> quiet(65531, 256);
    auto own_form = [](std::size_t n) {
        const auto h = wav_header_bytes(static_cast<uint16_t>(n > 65535 ? 65535 : n));
        Bytes f(h.begin(), h.end());
        put_le32(f, 40, static_cast<uint32_t>(n));
        f.resize(44 + n + 1, 129);   // and one byte past the data chunk
        return f;
    };
    const Case cases[] = {
        {"s16 65530.wav", wav16(1, 11932, std::vector<int16_t>(quiet.begin(), quiet.end() - 1)), false, 65530},
        {"s16 65531.wav", wav16(1, 11932, quiet), true, 65530},
        {"own 65486.wav", own_form(65486), false, 65486},
        {"own 65530.wav", own_form(65530), false, 65486},
        {"own 65531.wav", own_form(65531), false, 65486},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_samples();
        tree.file(std::string("samples/") + c.name, c.file);
        const std::size_t before = host->output().size();
        load_row(2);
        EXPECT_EQ(name(), c.name);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(smp_wave[c.length - 1], 129);
        EXPECT_EQ(host->output().find("cut to", before) != std::string::npos, c.cut) << host->output();
    }
}

namespace {
// A second of a tone in `format` at 44,100 Hz, made by libsndfile; empty
// when this libsndfile does not write it.
Bytes libsndfile_tone(const fs::path& path, int format)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = format;
    if (!sf_format_check(&info)) return {};
    SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
    if (sf == nullptr) return {};
    std::vector<float> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * double(i) / 44100.0));
    sf_writef_float(sf, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(sf);
    return read_bytes(path);
}
}   // namespace

TEST_F(EditorTest, SoundFilesOf30GBLoadTheirStartAndTheEditorGoesOn)
{
    const Bytes ogg = libsndfile_tone(tree.path() / "tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    const Bytes mp3 = libsndfile_tone(tree.path() / "tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    if (ogg.empty() || mp3.empty()) GTEST_SKIP() << "this libsndfile writes no Ogg Vorbis or no MP3";
    constexpr std::uintmax_t HUGE_SIZE = 30ULL << 30;
    // The Ogg file with its first page's header packet overwritten: no
    // stream to decode, before 30 GB of nothing.
    Bytes no_header = ogg;
    for (std::size_t i = 30; i < 50; ++i) no_header[i] = 0x55;
    struct File {
        const char* name;
        Bytes bytes;
        bool huge;
    };
    const File files[] = {
        {"a-tone.ogg", ogg, false},
        {"b-tone.mp3", with_id3_tag(mp3), false},
        {"c-huge.ogg", ogg, true},
        {"d-huge.mp3", with_id3_tag(mp3), true},
        {"e-huge-no-header.ogg", no_header, true},
    };
    for (const File& f : files) {
        tree.file(std::string("samples/") + f.name, f.bytes);
        if (f.huge) fs::resize_file(samples / f.name, HUGE_SIZE);
    }
    launch(0, "*");
    load_row(2);
    const Bytes from_ogg = sample();
    load_row(3);
    const Bytes from_mp3 = sample();
    ASSERT_GT(from_ogg.size(), 10000u);
    ASSERT_GT(from_mp3.size(), 10000u);

    load_row(4);
    EXPECT_EQ(name(), "c-huge.ogg");
    EXPECT_EQ(sample(), from_ogg);
    load_row(5);
    EXPECT_EQ(name(), "d-huge.mp3");
    EXPECT_EQ(sample(), from_mp3);
    // Under a raw extension a file that cannot be decoded loads raw: its first 65,530 bytes.
    load_row(6);
    EXPECT_EQ(name(), "e-huge-no-header.ogg");
    Bytes raw = no_header;
    raw.resize(65530, 0);
    EXPECT_EQ(sample(), raw);
    EXPECT_EQ(host->output(), "");

    // Under the extension OGG it is refused, and the sample is kept.
    launch(0, "OGG");
    load_row(3);
    EXPECT_EQ(name(), "c-huge.ogg");
    load_row(4);
    EXPECT_EQ(name(), "c-huge.ogg") << "the sample is kept";
    EXPECT_EQ(sample(), from_ogg);
    EXPECT_EQ(host->output(), "Error opening e-huge-no-header.ogg: not a sound file this editor reads\n");

    // And it goes on: the next load works as ever.
    load_row(2);
    EXPECT_EQ(name(), "a-tone.ogg");
    EXPECT_EQ(sample(), from_ogg);
}
