// The sound-container decoder over files of every signature: whole files
// as given (the seeds hold small WAV, RF64, AIFF, AIFC, FLAC, Ogg Vorbis
// and ID3-tagged MP3 files and damaged ones), WAV, RF64 and AIFF files
// built from fuzz numbers around fuzz sample data (cut, with data chunks
// that run past the end, with other chunks before the data, in ZEB's own
// 44-byte form), and fuzz bytes behind each bare signature. Each run checks
// the bounds of what came out; the files built from numbers are checked
// against their samples worked out here; now and then the same file is
// read through the DOS layer piece by piece, which must give the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "files/forms/load_rules.h"
#include "files/forms/sample_decode.h"
#include "files/sample_file.h"
#include "files/forms/sample_read.h"
#include "fuzz_machine.h"
#include "machine/machine.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Rates within 1 % of the playback rate (kept) and beyond it (converted,
// which costs a filter design of about a millisecond, so fewer of them);
// the last is taken from the input.
const uint32_t RATES[] = {11932, 12000, 11850, 12040, 11813, 12051, 11900, 11960,
                          11932, 12000, 11025, 12100, 8000,  22050, 44100};

struct Sound {
    uint16_t channels;
    uint16_t bits;   // 8, 16, 24, 32 (64 for doubles)
    bool floating;
    uint32_t rate;
    Bytes data;   // the sample data as stored
};

void le(Bytes& b, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void be(Bytes& b, uint64_t v, int n)
{
    for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void text(Bytes& b, const char* four) { b.insert(b.end(), four, four + 4); }

Bytes chunk(const char* id, const Bytes& body, bool big, uint64_t declared)
{
    Bytes c;
    text(c, id);
    big ? be(c, declared, 4) : le(c, declared, 4);
    c.insert(c.end(), body.begin(), body.end());
    if (body.size() & 1) c.push_back(0);
    return c;
}

Bytes fmt_chunk(const Sound& s, bool extensible)
{
    const uint16_t align = static_cast<uint16_t>(s.channels * s.bits / 8);
    Bytes f;
    le(f, extensible ? 0xFFFE : (s.floating ? 3 : 1), 2);
    le(f, s.channels, 2);
    le(f, s.rate, 4);
    le(f, uint64_t(s.rate) * align, 4);
    le(f, align, 2);
    le(f, s.bits, 2);
    if (extensible) {
        le(f, 22, 2);
        le(f, s.bits, 2);
        le(f, 0, 4);                    // no speaker positions
        le(f, s.floating ? 3 : 1, 4);   // the sub-format GUID: the format code, then a fixed tail
        const uint8_t guid_tail[] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        f.insert(f.end(), std::begin(guid_tail), std::end(guid_tail));
    }
    return chunk("fmt ", f, false, f.size());
}

Bytes list_chunk()
{
    Bytes body = {'I', 'N', 'F', 'O'};
    const Bytes comment = {'f', 'u', 'z', 'z', 0};
    const Bytes c = chunk("ICMT", comment, false, comment.size());
    body.insert(body.end(), c.begin(), c.end());
    return chunk("LIST", body, false, body.size());
}

Bytes wav(const Sound& s, bool extensible, bool list, uint64_t past_end, bool rf64)
{
    Bytes body = {'W', 'A', 'V', 'E'};
    const uint64_t data_size = s.data.size() + past_end;
    if (rf64) {
        Bytes ds64;
        le(ds64, 0, 8);   // the RIFF size: not read
        le(ds64, data_size, 8);
        le(ds64, s.data.size() / (s.channels * s.bits / 8), 8);
        le(ds64, 0, 4);
        const Bytes c = chunk("ds64", ds64, false, ds64.size());
        body.insert(body.end(), c.begin(), c.end());
    }
    const Bytes f = fmt_chunk(s, extensible);
    body.insert(body.end(), f.begin(), f.end());
    if (list) {
        const Bytes l = list_chunk();
        body.insert(body.end(), l.begin(), l.end());
    }
    const Bytes d = chunk("data", s.data, false, rf64 ? 0xFFFFFFFF : data_size);
    body.insert(body.end(), d.begin(), d.end());
    Bytes out;
    text(out, rf64 ? "RF64" : "RIFF");
    le(out, rf64 ? 0xFFFFFFFF : body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// An integer rate as the 80-bit extended number of an AIFF COMM chunk.
void extended(Bytes& b, uint32_t rate)
{
    int e = 0;
    while ((uint64_t(rate) >> (e + 1)) != 0) ++e;
    be(b, rate == 0 ? 0 : 16383 + e, 2);
    be(b, rate == 0 ? 0 : uint64_t(rate) << (63 - e), 8);
}

Bytes aiff(const Sound& s, uint64_t past_end)
{
    const uint16_t align = static_cast<uint16_t>(s.channels * s.bits / 8);
    Bytes comm;
    be(comm, s.channels, 2);
    be(comm, s.data.size() / align, 4);
    be(comm, s.bits, 2);
    extended(comm, s.rate);
    Bytes ssnd(8, 0);   // offset and block size 0
    ssnd.insert(ssnd.end(), s.data.begin(), s.data.end());
    Bytes body = {'A', 'I', 'F', 'F'};
    const Bytes c = chunk("COMM", comm, true, comm.size());
    const Bytes d = chunk("SSND", ssnd, true, ssnd.size() + past_end);
    body.insert(body.end(), c.begin(), c.end());
    body.insert(body.end(), d.begin(), d.end());
    Bytes out;
    text(out, "FORM");
    be(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The level of one stored sample, -1 to 1 (anything, for floats).
double level(const Sound& s, const uint8_t* p, bool big_endian)
{
    const int n = s.bits / 8;
    uint64_t u = 0;
    for (int i = 0; i < n; ++i) u |= uint64_t(p[big_endian ? i : n - 1 - i]) << (8 * (n - 1 - i));
    if (s.floating) {
        if (n == 4) {
            float f;
            const uint32_t w = static_cast<uint32_t>(u);
            std::memcpy(&f, &w, 4);
            return f;
        }
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    if (n == 1 && !big_endian) return (double(u) - 128) / 128;   // WAV bytes are unsigned
    const int64_t sign = int64_t(1) << (8 * n - 1);
    const int64_t v = int64_t(u) >= sign ? int64_t(u) - 2 * sign : int64_t(u);
    return double(v) / double(sign);
}

// A level as libsndfile hands it over: a 32-bit float.
double as_float(double x)
{
    if (std::isnan(x)) return x;
    if (std::fabs(x) > std::numeric_limits<float>::max()) return x > 0 ? INFINITY : -INFINITY;
    return static_cast<float>(x);
}

// A frame's average level taken to a byte: NaN is silence, levels beyond
// 64 times full scale count as that, and steps are rounded halves up.
int to_byte(double sum, int channels)
{
    double x = sum / channels;
    x = std::isnan(x) ? 0 : std::clamp(x, -64.0, 64.0);
    const double v = std::floor(x * 128 + 128.5);
    return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v);
}

// What a sound at a kept rate must load as: each frame's average level, rounded.
void check_kept(const Sound& s, bool big_endian, const Decoded& d)
{
    const std::size_t frame = s.channels * s.bits / 8;
    const std::size_t frames = std::min<std::size_t>(s.data.size() / frame, LOAD_MAX);
    fuzz::check(d.samples.size() == frames,
                "kept-rate length " + std::to_string(d.samples.size()) + ", expected " + std::to_string(frames));
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < s.channels; ++c) sum += as_float(level(s, &s.data[f * frame + c * s.bits / 8], big_endian));
        const int want = to_byte(sum, s.channels);
        const int got = d.samples[f];
        if (got != want)
            fuzz::fail("sample " + std::to_string(f) + " is " + std::to_string(got) + ", expected " +
                       std::to_string(want));
    }
}

// A converted sound keeps its length in time.
void check_converted(const Sound& s, const Decoded& d)
{
    const double frames = double(s.data.size() / (s.channels * s.bits / 8));
    const double want = std::min(frames * CONVERT_RATE / s.rate, double(LOAD_MAX));
    fuzz::check(std::fabs(double(d.samples.size()) - want) <= 2,
                "converted length " + std::to_string(d.samples.size()) + ", expected " + std::to_string(want));
}

// libsndfile refuses a WAV file whose data begins as a WavPack or Ogg stream.
bool foreign_data(const Bytes& data, int form)
{
    return form != 3 && data.size() >= 4 &&
           (std::memcmp(data.data(), "wvpk", 4) == 0 || std::memcmp(data.data(), "OggS", 4) == 0);
}

const char* const SIGNATURES[] = {"RIFF\x24\0\0\0WAVE",
                                  "RF64\xff\xff\xff\xffWAVE",
                                  "FORM\0\0\0\x20"
                                  "AIFF",
                                  "FORM\0\0\0\x20"
                                  "AIFC",
                                  "fLaC",
                                  "OggS",
                                  "ID3"};
const std::size_t SIGNATURE_LENGTHS[] = {12, 12, 12, 12, 4, 4, 3};

}   // namespace

namespace {

// The file followed by a tail of gigabytes of one byte, read in place from
// nothing held: what is decoded of it stays within the bounds of any
// load, and the decoder reads no more of it than a few times SOUND_SPAN,
// whatever the size (the old way of reading held the whole file).
struct LongTail {
    const Bytes* head;
    uint8_t fill;
};

long read_long_tail(void* context, long pos, uint8_t* into, long count)
{
    const LongTail& t = *static_cast<LongTail*>(context);
    const long held = static_cast<long>(t.head->size());
    long n = 0;
    if (pos < held) {
        n = std::min(count, held - pos);
        std::memcpy(into, t.head->data() + pos, static_cast<std::size_t>(n));
    }
    std::memset(into + n, t.fill, static_cast<std::size_t>(count - n));
    return count;
}

constexpr long TAIL_READ_MOST = 4 * SOUND_SPAN;

void check_long_tail(const Bytes& file, uint8_t flags)
{
    LongTail tail{&file, static_cast<uint8_t>(flags & 0x20 ? 0 : file.back())};
    FileBytes huge;
    huge.size = static_cast<long>(file.size()) + ((1L + static_cast<long>(file.size() % 40)) << 30);
    huge.read_at = read_long_tail;
    huge.context = &tail;
    const Decoded d = decode_container(huge);
    fuzz::check(d.ok || !d.reason.empty(), "a file with a long tail refused without a reason");
    fuzz::check(d.samples.size() <= static_cast<std::size_t>(LOAD_MAX), "more than 65,530 samples");
    fuzz::check(!d.cut || d.samples.size() == static_cast<std::size_t>(LOAD_MAX), "cut short of 65,530 samples");
    fuzz::check(huge.bytes_read <= TAIL_READ_MOST,
                [&] { return "a file with a long tail read to " + std::to_string(huge.bytes_read) + " bytes"; });
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const uint8_t flags = in.ConsumeIntegral<uint8_t>();
    const int form = in.ConsumeIntegralInRange<int>(0, 4);
    Bytes file;
    Sound s{};
    uint64_t past_end = 0;
    bool built = false, big_endian = false, own = false;
    if (form == 0) {
        file = in.ConsumeRemainingBytes<uint8_t>();
    } else if (form == 4) {
        const std::size_t k = in.ConsumeIntegralInRange<std::size_t>(0, std::size(SIGNATURES) - 1);
        file.assign(SIGNATURES[k], SIGNATURES[k] + SIGNATURE_LENGTHS[k]);
        const Bytes rest = in.ConsumeRemainingBytes<uint8_t>();
        file.insert(file.end(), rest.begin(), rest.end());
    } else {
        // 1: WAV, 2: RF64, 3: AIFF.
        const int kind = in.ConsumeIntegralInRange<int>(0, form == 3 ? 3 : 5);
        const uint16_t bit_choices[] = {8, 16, 24, 32, 32, 64};
        s.bits = bit_choices[kind];
        s.floating = kind >= 4;
        s.channels = static_cast<uint16_t>(in.ConsumeIntegralInRange<int>(1, 6));
        const std::size_t r = in.ConsumeIntegralInRange<std::size_t>(0, std::size(RATES));
        s.rate = r < std::size(RATES) ? RATES[r] : in.ConsumeIntegralInRange<uint32_t>(1, 300000);
        if (flags & 0x40) past_end = 2 + in.ConsumeIntegral<uint8_t>();   // beyond any pad byte
        s.data = in.ConsumeRemainingBytes<uint8_t>();
        // A plain 8-bit mono WAV at a kept rate has ZEB's own 44-byte header.
        own = form == 1 && !(flags & 0x06) && s.bits == 8 && s.channels == 1 && !s.floating &&
              std::fabs(s.rate / PLAYBACK_RATE - 1) <= 0.01;
        if (form == 3)
            file = aiff(s, past_end);
        else
            file = wav(s, (flags & 0x04) != 0, (flags & 0x02) != 0, past_end, form == 2);
        big_endian = form == 3;
        built = true;
        // Now and then cut short anywhere: the header, or into the data.
        if (flags & 0x10) file.resize(file.size() * (flags >> 5 & 1 ? 1 : 2) / 3);
    }
    if (!container_signature(file.data(), std::min<std::size_t>(file.size(), SIGNATURE_BYTES))) return 0;

    FileBytes whole = memory_file(file);
    const Decoded d = decode_container(whole);
    fuzz::check(d.ok || !d.reason.empty(), "a file refused without a reason");
    fuzz::check(d.samples.size() <= static_cast<std::size_t>(LOAD_MAX), "more than 65,530 samples");
    fuzz::check(!d.cut || d.samples.size() == static_cast<std::size_t>(LOAD_MAX), "cut short of 65,530 samples");
    fuzz::check(d.ok || d.samples.empty(), "samples from a refused file");

    if (built && !(flags & 0x10)) {
        const std::size_t frame = s.channels * s.bits / 8;
        if (own) {
            // Read as every WAV file: all but the file's last byte, 65,530
            // bytes of it at most, less the header, no further than the
            // data chunk says; a data chunk past the end is no fault.
            fuzz::check(own_form_header(file.data()), "ZEB's own form not known");
            const long most = std::min<long>(static_cast<long>(file.size()) - 1, LOAD_MAX) - 44;
            const std::size_t taken =
                static_cast<std::size_t>(std::max(0L, std::min<long>(most, s.data.size() + past_end)));
            FileBytes held = memory_file(file);
            const SampleRead r = read_sample_bytes(held, read_rules(ReadRules::load, 0, "SMP"));
            fuzz::check(r.outcome == SampleRead::ok && !r.decoded, "ZEB's own form not read raw");
            fuzz::check(r.samples == Bytes(file.begin() + 44, file.begin() + 44 + static_cast<long>(taken)),
                        "own form not taken as stored");
        } else if (past_end > 0) {
            fuzz::check(!d.ok, "a data chunk past the end of the file was taken");
        } else if (s.rate < 1000) {
            fuzz::check(!d.ok, "a rate below 1,000 Hz was taken");
        } else if (s.data.size() >= frame && !foreign_data(s.data, form)) {
            fuzz::check(d.ok, "a whole file refused: " + d.reason);
            if (std::fabs(s.rate / PLAYBACK_RATE - 1) <= 0.01)
                check_kept(s, big_endian, d);
            else
                check_converted(s, d);
        }
    }

    if ((flags & 0x88) == 0x88) check_long_tail(file, flags);

    if (flags & 0x01) {
        // The same file read through the DOS layer, a piece at a time: the
        // same as read from memory.
        FileBytes held = memory_file(file);
        const SampleRead m = read_sample_bytes(held, read_rules(ReadRules::load, 0, "WAV"));
        fuzz::fresh_state();
        fuzz::clear_scratch();
        fuzz::write_file(fuzz::scratch() / "F.WAV", file);
        const int handle = dos::open("F.WAV", dos::O_READ);
        fuzz::check(handle >= 0, "the file cannot be opened");
        const long length = dos::file_length(handle);
        const SampleRead r = read_sample(handle, length, read_rules(ReadRules::load, 0, "WAV"));
        dos::close(handle);
        fuzz::check(r.outcome == m.outcome && r.decoded == m.decoded, "the DOS layer's reading decides otherwise");
        fuzz::check(r.samples == m.samples && r.cut == m.cut && r.reason == m.reason && r.header == m.header,
                    "the DOS layer's reading gives other samples");
        // A file in the editor's own form is read as the editor wrote it,
        // however it was made here: its reading need not match the decoder.
        const bool own_header = file.size() >= WAV_HEADER_SIZE && own_form_header(file.data());
        fuzz::check(own || own_header || (m.outcome == SampleRead::ok) == d.ok,
                    "reading and decoding decide otherwise: reading " +
                        std::string(m.outcome == SampleRead::ok ? "takes it" : "refuses it: " + m.reason) +
                        ", decoding " + (d.ok ? "takes it" : "refuses it: " + d.reason));
    }
    return 0;
}
