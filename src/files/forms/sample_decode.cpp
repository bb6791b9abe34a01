#include "files/forms/sample_decode.h"

#include <dlfcn.h>
#include <mpg123.h>
#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "files/forms/load_rules.h"

namespace {

constexpr double KEEP_RATE = 0.01;   // rates this close to the playback rate are kept
constexpr int LOWEST_RATE = 1000;    // a file at a rate outside these is refused
constexpr int HIGHEST_RATE = 1000000;
constexpr sf_count_t FLOATS_PER_BLOCK = 4096;
constexpr double MAX_LEVEL = 64;                    // full scale is 1
constexpr uint32_t SIZE_NOT_WRITTEN = 0xFFFFFFFF;   // what writers that could not seek back leave
constexpr uint32_t SIZE_NOT_KNOWN = 0x7FFFF000;
constexpr long MOST_CHUNKS = 10000;        // chunks before the sound; real files have a few
constexpr std::size_t MOST_STREAMS = 16;   // streams followed in an Ogg file at once

bool has(const uint8_t* at, const char* four) { return std::memcmp(at, four, 4) == 0; }

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint64_t le64(const uint8_t* p) { return le32(p) | uint64_t(le32(p + 4)) << 32; }

bool near_playback_rate(double rate) { return std::fabs(rate / PLAYBACK_RATE - 1) <= KEEP_RATE; }

Decoded failure(const std::string& reason)
{
    Decoded d;
    d.reason = reason;
    return d;
}

// The reasons given for a file libsndfile cannot open or read.
constexpr const char* NOT_READ = "not a sound file this editor reads";
constexpr const char* DAMAGED = "its sound is damaged";

// A rate a file gives, as the reason it is refused: "" when it can be read.
std::string rate_refused(double rate)
{
    if (std::isnan(rate)) return "the file gives a rate that is not a number";
    if (rate >= LOWEST_RATE && rate <= HIGHEST_RATE) return "";
    if (std::isinf(rate) || std::fabs(rate) > 1e12) return "the file gives a rate beyond any sound";
    char text[64];
    std::snprintf(text, sizeof text, "the file gives a rate of %.0f Hz", rate);
    return text;
}

// ------------------------------------------------------- container checks
// What the walk over a file's chunks or pages found: why it is damaged
// ("" when it is not), and the part of the file libsndfile is given, from
// where the container begins to where nothing after matters.
struct Layout {
    std::string damage;
    long begin = 0;
    long end = 0;
};

Layout damaged(const std::string& why) { return {why, 0, 0}; }

// What libsndfile is given of a file whose layout is not known here: from
// `begin` on, SOUND_SPAN bytes at most.
Layout span_from(const FileBytes& file, long begin)
{
    return {"", begin, begin + std::min(std::max(0L, file.size - begin), SOUND_SPAN)};
}

// The rate and form of the format chunk ("fmt " of RIFF, "COMM" of AIFF),
// as the reason it is refused; "" when libsndfile may judge the rest.
std::string format_refused(FileBytes& file, long body, uint64_t size, bool riff)
{
    uint8_t f[18] = {};
    if (riff) {
        if (size < 16 || !read_all(file, body, f, 16)) return "";
        if (le16(f + 2) == 0) return "the file gives no channel";
        if (le32(f + 4) == 0) return "the file gives a rate of 0 Hz";
        const uint16_t code = le16(f);
        uint16_t sub = code;
        if (code == 0xFFFE && size >= 26 && read_all(file, body + 24, f + 16, 2)) sub = le16(f + 16);
        const uint16_t bits = le16(f + 14);
        if (sub == 3 && bits != 32 && bits != 64)
            return "its samples are " + std::to_string(bits) + "-bit floating point, a form no sound file holds";
        return rate_refused(le32(f + 4));
    }
    if (size < 18 || !read_all(file, body, f, 18)) return "";
    if (be16(f) == 0) return "the file gives no channel";
    // The rate: an 80-bit extended number, sign and exponent, then 64 bits of mantissa.
    const int exponent = (be16(f + 8) & 0x7FFF);
    const uint64_t mantissa = uint64_t(be32(f + 10)) << 32 | be32(f + 14);
    double rate = 0;
    if (exponent == 0x7FFF)
        rate = (mantissa << 1) != 0 ? std::nan("") : INFINITY;
    else if (mantissa != 0)
        rate = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    if (f[8] & 0x80) rate = -rate;
    if (rate == 0) return "the file gives a rate of 0 Hz";
    return rate_refused(rate);
}

// libsndfile takes a data chunk that runs past the end of the file as far
// as the file goes; here such a file is damaged. A data chunk after the
// format chunk is where the sound ends: libsndfile would read on to the
// file's end for chunks after it (notes, cue points), which for a long
// file would mean reading all of it.
Layout chunk_check(FileBytes& file, long base)
{
    uint8_t form[12];
    if (!read_all(file, base, form, 12)) return span_from(file, base);
    const bool riff = has(form, "RIFF") || has(form, "RF64");
    const bool rf64 = has(form, "RF64");
    uint64_t rf64_data = 0;
    bool format_seen = false;
    long pos = base + 12;
    for (long chunks = 0; chunks < MOST_CHUNKS && pos - base < SOUND_SPAN; ++chunks) {
        uint8_t c[24];
        if (!read_all(file, pos, c, 8)) break;   // no data chunk: libsndfile says so
        uint64_t size = riff ? le32(c + 4) : be32(c + 4);
        if (rf64 && has(c, "ds64") && read_all(file, pos + 8, c + 8, 16)) rf64_data = le64(c + 16);
        if (has(c, riff ? "fmt " : "COMM")) {
            format_seen = true;
            const std::string refused = format_refused(file, pos + 8, size, riff);
            if (!refused.empty()) return damaged(refused);
        }
        if (has(c, riff ? "data" : "SSND")) {
            if (rf64 && size == SIZE_NOT_WRITTEN)
                size = rf64_data;
            else if (riff && (size == SIZE_NOT_WRITTEN || size == SIZE_NOT_KNOWN))
                break;
            const uint64_t end = static_cast<uint64_t>(pos) + 8 + size;
            if (end > static_cast<uint64_t>(file.size)) {
                if (file.open_ended) return {"", base, file.size};
                return damaged("the data chunk runs past the end of the file");
            }
            if (!format_seen) break;
            return {"", base,
                    static_cast<long>(std::min<uint64_t>(end + (size & 1), static_cast<uint64_t>(file.size)))};
        }
        const uint64_t next = static_cast<uint64_t>(pos) + 8 + size + (size & 1);
        if (next > static_cast<uint64_t>(file.size)) break;
        pos = static_cast<long>(next);
    }
    return span_from(file, base);
}

// An Ogg stream is a chain of pages; a file whose last page is cut short, or
// that ends before every stream begun in it has ended, has lost the sound's
// end. libsndfile is given the pages up to where the last stream ends (it
// would otherwise search the rest of the file for more), or up to
// SOUND_SPAN.
Layout page_check(FileBytes& file, long base)
{
    const long size = file.size;
    std::vector<uint32_t> open_streams;
    long pos = base;
    uint8_t p[27 + 255];
    while (pos - base < SOUND_SPAN) {
        if (!read_all(file, pos, p, 27) || !has(p, "OggS")) {
            if (pos < size) return span_from(file, base);   // not a page: libsndfile looks on for one
            break;
        }
        const int segments = p[26];
        if (!read_all(file, pos + 27, p + 27, segments)) {
            if (file.open_ended) return {"", base, pos};
            return damaged("the stream ends early");
        }
        long body = 0;
        for (int i = 0; i < segments; ++i) body += p[27 + i];
        const long next = pos + 27 + segments + body;
        if (next > size) {
            if (file.open_ended) return {"", base, pos};
            return damaged("the stream ends early");
        }
        const uint32_t serial = le32(p + 14);
        if (open_streams.size() > MOST_STREAMS) return span_from(file, base);   // libsndfile reads one
        if ((p[5] & 0x02) && std::find(open_streams.begin(), open_streams.end(), serial) == open_streams.end())
            open_streams.push_back(serial);
        pos = next;
        const auto it = std::find(open_streams.begin(), open_streams.end(), serial);
        if ((p[5] & 0x04) && it != open_streams.end()) {
            open_streams.erase(it);
            if (open_streams.empty()) return {"", base, pos};   // every stream has ended
        }
    }
    if (pos >= size && pos > base && !file.open_ended) return damaged("the stream ends early");
    return {"", base, pos};
}

// Where the sound begins behind an ID3v2 tag, or 0 without one.
long after_id3(FileBytes& file)
{
    uint8_t t[10];
    if (!read_all(file, 0, t, 10) || std::memcmp(t, "ID3", 3) != 0) return 0;
    const long body = long(t[6] & 0x7F) << 21 | long(t[7] & 0x7F) << 14 | long(t[8] & 0x7F) << 7 | long(t[9] & 0x7F);
    return 10 + body + ((t[5] & 0x10) ? 10 : 0);
}

Layout container_check(FileBytes& file)
{
    const long base = after_id3(file);
    if (base >= file.size && base > 0 && !file.open_ended) return damaged("the file ends inside its ID3 tag");
    uint8_t h[12];
    if (!read_all(file, base, h, 12)) return span_from(file, base);
    if (((has(h, "RIFF") || has(h, "RF64")) && has(h + 8, "WAVE")) ||
        (has(h, "FORM") && (has(h + 8, "AIFF") || has(h + 8, "AIFC"))))
        return chunk_check(file, base);
    if (has(h, "OggS")) return page_check(file, base);
    return span_from(file, base);
}

// -------------------------------------------------------------- libsndfile
// The file as libsndfile's virtual I/O sees it: the part of it from
// `begin` to `begin + length`, read in place.
struct Reader {
    FileBytes* file;
    sf_count_t begin;
    sf_count_t length;
    sf_count_t pos;
};

sf_count_t vio_length(void* user) { return static_cast<Reader*>(user)->length; }

sf_count_t vio_seek(sf_count_t offset, int whence, void* user)
{
    Reader& r = *static_cast<Reader*>(user);
    sf_count_t to = offset;
    if (whence == SEEK_CUR)
        to += r.pos;
    else if (whence == SEEK_END)
        to += r.length;
    else if (whence != SEEK_SET)
        return -1;
    if (to < 0) return -1;
    r.pos = to;
    return to;
}

sf_count_t vio_read(void* into, sf_count_t count, void* user)
{
    Reader& r = *static_cast<Reader*>(user);
    if (count <= 0 || r.pos >= r.length) return 0;
    const sf_count_t want = std::min<sf_count_t>(count, r.length - r.pos);
    const long got =
        read_bytes(*r.file, static_cast<long>(r.begin + r.pos), static_cast<uint8_t*>(into), static_cast<long>(want));
    r.pos += got;
    return got;
}

sf_count_t vio_write(const void*, sf_count_t, void*) { return 0; }
sf_count_t vio_tell(void* user) { return static_cast<Reader*>(user)->pos; }

// The editor's reason, with libsndfile's words after it where they say
// something of the file (not its internal errors, nor that a file "does
// not exist", which a virtual file is taken for when a decoder gives up).
std::string in_our_words(const char* ours, SNDFILE* sf)
{
    std::string why = sf_strerror(sf);
    while (!why.empty() && (why.back() == '.' || why.back() == ' ' || why.back() == '\n')) why.pop_back();
    for (const char* empty : {"No Error", "nternal error", "nknown error", "not a regular file", "does not exist",
                              "Format not recognised", "unimplemented format", "System error", "Supported file format"})
        if (why.empty() || why.find(empty) != std::string::npos) return ours;
    for (char& c : why)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return std::string(ours) + " (libsndfile: " + why + ")";
}

// A frame's level, the average of its channels; NaN counts as silence and
// the level is bounded, so that one wild value in a float file cannot
// upset the rate converter for the rest of the sound.
double frame_level(const float* x, int channels)
{
    double sum = 0;
    for (int c = 0; c < channels; ++c) sum += x[c];
    const double v = sum / channels;
    return std::isnan(v) ? 0 : std::clamp(v, -MAX_LEVEL, MAX_LEVEL);
}

// Rounded to the nearest step, halves up; 0.0 is exactly 128.
uint8_t to_unsigned_8(double x)
{
    const double v = x * 128 + 128.5;
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v);
}

// The converted samples, gathered until one more than LOAD_MAX shows the
// sound is longer.
struct Gather {
    std::vector<uint8_t> samples;
    bool full() const { return samples.size() > static_cast<std::size_t>(LOAD_MAX); }
    template <typename T>
    void add(const T* x, std::size_t n)
    {
        n = std::min(n, static_cast<std::size_t>(LOAD_MAX) + 1 - samples.size());
        for (std::size_t i = 0; i < n; ++i) samples.push_back(to_unsigned_8(x[i]));
    }
};

struct Resampler {
    soxr_t soxr = nullptr;
    std::vector<float> out = std::vector<float>(8192);
    ~Resampler()
    {
        if (soxr) soxr_delete(soxr);
    }
    // Feeds `n` samples (none: the end of the sound) and gathers what comes out.
    bool feed(const float* in, std::size_t n, Gather& g)
    {
        const bool end = in == nullptr;
        for (;;) {
            std::size_t used = 0, made = 0;
            if (soxr_process(soxr, in, n, &used, out.data(), out.size(), &made) != nullptr) return false;
            g.add(out.data(), made);
            if (g.full()) return true;
            if (end) {
                if (made == 0) return true;
                continue;
            }
            in += used;
            n -= used;
            if (n == 0) return true;
            if (used == 0 && made == 0) return false;
        }
    }
};

Decoded decode_with_libsndfile(FileBytes& file, const Layout& layout)
{
    SF_VIRTUAL_IO io{vio_length, vio_seek, vio_read, vio_write, vio_tell};
    Reader reader{&file, layout.begin, layout.end - layout.begin, 0};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (sf == nullptr) return failure(file.failed ? "" : in_our_words(NOT_READ, nullptr));
    struct Closer {
        SNDFILE* sf;
        ~Closer() { sf_close(sf); }
    } closer{sf};

    if (info.channels < 1) return failure("the file gives no channel");
    const std::string refused = rate_refused(info.samplerate);
    if (!refused.empty()) return failure(refused);
    sf_command(sf, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);

    Resampler rs;
    if (!near_playback_rate(info.samplerate)) {
        soxr_error_t err = nullptr;
        const soxr_io_spec_t io_spec = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
        rs.soxr = soxr_create(info.samplerate, CONVERT_RATE, 1, &err, &io_spec, &quality, &runtime);
        if (rs.soxr == nullptr || err != nullptr) return failure("its rate cannot be converted");
    }

    const int channels = info.channels;
    const sf_count_t block = std::max<sf_count_t>(1, FLOATS_PER_BLOCK / channels);
    std::vector<float> frames(static_cast<std::size_t>(block * channels));
    std::vector<double> level(static_cast<std::size_t>(block));
    std::vector<float> mono(rs.soxr ? static_cast<std::size_t>(block) : 0);
    Gather g;
    g.samples.reserve(static_cast<std::size_t>(LOAD_MAX) + 1);
    sf_count_t frames_read = 0;
    bool ended = false;
    while (!g.full()) {
        const sf_count_t n = sf_readf_float(sf, frames.data(), block);
        if (n < 0 || file.failed) return failure(file.failed ? "" : in_our_words(DAMAGED, sf));
        if (n == 0) {
            ended = true;
            if (rs.soxr && !rs.feed(nullptr, 0, g)) return failure("its rate cannot be converted");
            break;
        }
        frames_read += n;
        const std::size_t count = static_cast<std::size_t>(n);
        for (std::size_t f = 0; f < count; ++f)
            level[f] = frame_level(&frames[f * static_cast<std::size_t>(channels)], channels);
        if (!rs.soxr) {
            g.add(level.data(), count);
        } else {
            for (std::size_t f = 0; f < count; ++f) mono[f] = static_cast<float>(level[f]);
            if (!rs.feed(mono.data(), count, g)) return failure("its rate cannot be converted");
        }
    }
    if (file.failed) return failure("");
    if (sf_error(sf) != SF_ERR_NO_ERROR) return failure(in_our_words(DAMAGED, sf));
    // A FLAC stream says how long it is; one that stops before that is cut
    // short, or (given only SOUND_SPAN of a longer file) too thin to load.
    if (ended && (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC && frames_read < info.frames) {
        if (layout.end < file.size || file.open_ended)
            return failure("its first " + std::to_string(SOUND_SPAN >> 20) + " MiB hold too little of its sound");
        return failure("the stream ends early");
    }

    Decoded d;
    d.ok = true;
    d.cut = g.full();
    d.samples = std::move(g.samples);
    if (d.cut) d.samples.resize(static_cast<std::size_t>(LOAD_MAX));
    return d;
}

}   // namespace

// "RIFF" size "WAVE" "fmt " 16, PCM, mono, rate, rate, 1, 8 bits, "data" size.
bool own_form_header(const uint8_t* h)
{
    const uint32_t rate = le32(h + 24);
    return has(h, "RIFF") && has(h + 8, "WAVE") && has(h + 12, "fmt ") && le32(h + 16) == 16 && le16(h + 20) == 1 &&
           le16(h + 22) == 1 && near_playback_rate(rate) && le32(h + 28) == rate && le16(h + 32) == 1 &&
           le16(h + 34) == 8 && has(h + 36, "data");
}

long own_form_declared(const uint8_t* header)
{
    const uint32_t declared = le32(header + 40);
    return declared == SIZE_NOT_WRITTEN || declared == SIZE_NOT_KNOWN ? -1 : static_cast<long>(declared);
}

bool container_signature(const uint8_t* head, std::size_t count)
{
    auto at = [&](std::size_t offset, const char* text) {
        const std::size_t n = std::strlen(text);
        return count >= offset + n && std::memcmp(head + offset, text, n) == 0;
    };
    return ((at(0, "RIFF") || at(0, "RF64")) && at(8, "WAVE")) || (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC"))) ||
           at(0, "fLaC") || at(0, "OggS") || at(0, "ID3");
}

long read_bytes(FileBytes& file, long pos, uint8_t* into, long count)
{
    if (pos < 0 || count <= 0 || pos >= file.size) return 0;
    count = std::min(count, file.size - pos);
    if (file.read_at == nullptr) {
        const long held = std::clamp(static_cast<long>(file.held.size()) - pos, 0L, count);
        if (held > 0) std::memcpy(into, file.held.data() + pos, static_cast<std::size_t>(held));
        file.bytes_read += held;
        return held;
    }
    // Reads the file at `at` until `n` bytes are in or it ends.
    auto fill = [&file](long at, uint8_t* to, long n) {
        long got = 0;
        while (got < n && !file.failed) {
            const long r = file.read_at(file.context, at + got, to + got, n - got);
            if (r < 0) file.failed = true;
            if (r <= 0) break;
            got += r;
        }
        file.bytes_read += got;
        return got;
    };
    long done = 0;
    while (done < count) {
        const long at = pos + done;
        if (at >= file.window_at && at < file.window_at + file.window_length) {
            const long n = std::min(count - done, file.window_at + file.window_length - at);
            std::memcpy(into + done, file.window.data() + (at - file.window_at), static_cast<std::size_t>(n));
            done += n;
            continue;
        }
        if (file.failed) break;
        if (count - done >= READ_WINDOW || file.window.empty()) {
            const long got = fill(at, into + done, count - done);
            done += got;
            break;
        }
        file.window_at = at;
        file.window_length = fill(at, file.window.data(), std::min(READ_WINDOW, file.size - at));
        if (file.window_length <= 0) break;
    }
    return done;
}

bool read_all(FileBytes& file, long pos, uint8_t* into, long count)
{
    return count <= 0 || read_bytes(file, pos, into, count) == count;
}

bool prepare_window(FileBytes& file)
{
    if (file.read_at == nullptr || !file.window.empty()) return true;
    try {
        file.window.resize(static_cast<std::size_t>(READ_WINDOW));
    } catch (const std::bad_alloc&) {
        return false;
    }
    file.window_length = 0;
    return true;
}

FileBytes memory_file(const std::vector<uint8_t>& bytes)
{
    FileBytes f;
    f.size = static_cast<long>(bytes.size());
    f.held = bytes;
    return f;
}

Decoded decode_container(FileBytes& file)
{
    if (!prepare_window(file)) return failure(NO_MEMORY_REASON);
    try {
        const Layout layout = container_check(file);
        if (file.failed) return failure("");
        if (!layout.damage.empty()) return failure(layout.damage);
        return decode_with_libsndfile(file, layout);
    } catch (const std::bad_alloc&) {
        return failure(NO_MEMORY_REASON);
    }
}

// libsndfile decodes MPEG through libmpg123, which writes its warnings
// about a damaged or odd stream to standard error unless its handle is
// made quiet; libsndfile offers no way to ask for that. Its handles are
// therefore made here: this definition takes the place of the library's
// for libsndfile (the programs export it), calls the library's own, found
// in the copy already loaded with libsndfile, and makes the handle quiet
// before libsndfile uses it.
extern "C" mpg123_handle* mpg123_new(const char* decoder, int* error)
{
    using New = mpg123_handle* (*)(const char*, int*);
    using Param = int (*)(mpg123_handle*, enum mpg123_parms, long, double);
    static void* library = ::dlopen("libmpg123.so.0", RTLD_NOW | RTLD_NOLOAD);
    static const New real_new = library ? reinterpret_cast<New>(::dlsym(library, "mpg123_new")) : nullptr;
    static const Param param = library ? reinterpret_cast<Param>(::dlsym(library, "mpg123_param")) : nullptr;
    if (real_new == nullptr || param == nullptr) {
        if (error) *error = MPG123_ERR;
        return nullptr;
    }
    mpg123_handle* handle = real_new(decoder, error);
    if (handle != nullptr && param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK) {
        // A handle that would talk is not handed out.
        using Delete = void (*)(mpg123_handle*);
        static const Delete del = reinterpret_cast<Delete>(::dlsym(library, "mpg123_delete"));
        if (del) del(handle);
        if (error) *error = MPG123_ERR;
        return nullptr;
    }
    return handle;
}
