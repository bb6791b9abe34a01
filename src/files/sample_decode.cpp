#include "files/sample_decode.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "files/load_rules.h"

namespace {

constexpr long READ_STEP = 64 * 1024;   // bytes read from the file at a time at least
constexpr double KEEP_RATE = 0.01;      // rates this close to the playback rate are kept
constexpr int LOWEST_RATE = 1000;       // a file at a rate outside these is refused
constexpr int HIGHEST_RATE = 1000000;
constexpr sf_count_t FLOATS_PER_BLOCK = 4096;
constexpr double MAX_LEVEL = 64;                    // full scale is 1
constexpr uint32_t SIZE_NOT_WRITTEN = 0xFFFFFFFF;   // what writers that could not seek back leave
constexpr uint32_t SIZE_NOT_KNOWN = 0x7FFFF000;

bool has(const uint8_t* at, const char* four) { return std::memcmp(at, four, 4) == 0; }

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint64_t le64(const uint8_t* p) { return le32(p) | uint64_t(le32(p + 4)) << 32; }

bool near_playback_rate(double rate) { return std::fabs(rate / PLAYBACK_RATE - 1) <= KEEP_RATE; }

// True when the file has its first `end` bytes, read now if need be.
bool holds(FileBytes& file, long end) { return end <= file.size && file_bytes_up_to(file, end); }

Decoded failure(const std::string& reason)
{
    Decoded d;
    d.reason = reason;
    return d;
}

// ---------------------------------------------------------- ZEB's own form
// "RIFF" size "WAVE" "fmt " 16, PCM, mono, rate, rate, 1, 8 bits, "data" size.
bool own_form(const uint8_t* h)
{
    const uint32_t rate = le32(h + 24);
    return has(h, "RIFF") && has(h + 8, "WAVE") && has(h + 12, "fmt ") && le32(h + 16) == 16 && le16(h + 20) == 1 &&
           le16(h + 22) == 1 && near_playback_rate(rate) && le32(h + 28) == rate && le16(h + 32) == 1 &&
           le16(h + 34) == 8 && has(h + 36, "data");
}

// The bytes after the header, all but the file's last byte, no further than
// the data chunk says (when it says): what ZEB has always loaded.
Decoded read_own_form(FileBytes& file)
{
    long present = std::max(0L, file.size - 1 - WAV_HEADER_SIZE);
    const uint32_t declared = le32(file.bytes.data() + 40);
    if (declared != SIZE_NOT_WRITTEN && declared != SIZE_NOT_KNOWN) present = std::min<long>(present, declared);
    const long taken = std::min(present, LOAD_MAX);
    if (!file_bytes_up_to(file, WAV_HEADER_SIZE + taken)) return failure("");
    Decoded d;
    d.ok = true;
    d.own_form = true;
    d.cut = present > LOAD_MAX;
    d.samples.assign(file.bytes.begin() + WAV_HEADER_SIZE, file.bytes.begin() + WAV_HEADER_SIZE + taken);
    return d;
}

// ------------------------------------------------------- container checks
// What the walk over a file's chunks or pages found: why it is damaged
// ("" when it is not), and where the sound ends when nothing after that
// point matters (0: the whole file is given to libsndfile).
struct Layout {
    std::string damage;
    long sound_end = 0;
};

// libsndfile takes a data chunk that runs past the end of the file as far
// as the file goes; here such a file is damaged. A data chunk after the
// format chunk is where the sound ends: libsndfile would read on to the
// file's end for chunks after it (notes, cue points), which for a long
// file would mean reading all of it. The bytes up to the data chunk are
// read on the way.
Layout chunk_check(FileBytes& file, long base)
{
    if (!holds(file, base + 12)) return {};
    const uint8_t* form = file.bytes.data() + base;
    const bool riff = has(form, "RIFF") || has(form, "RF64");
    const bool rf64 = has(form, "RF64");
    uint64_t rf64_data = 0;
    bool format_seen = false;
    long pos = base + 12;
    for (;;) {
        if (!holds(file, pos + 8)) return {};   // no data chunk: libsndfile says so
        const uint8_t* c = file.bytes.data() + pos;
        uint64_t size = riff ? le32(c + 4) : be32(c + 4);
        if (rf64 && has(c, "ds64") && holds(file, pos + 24)) rf64_data = le64(c + 16);
        if (has(c, riff ? "fmt " : "COMM")) format_seen = true;
        if (has(c, riff ? "data" : "SSND")) {
            if (rf64 && size == SIZE_NOT_WRITTEN)
                size = rf64_data;
            else if (riff && (size == SIZE_NOT_WRITTEN || size == SIZE_NOT_KNOWN))
                return {};
            const uint64_t end = static_cast<uint64_t>(pos) + 8 + size;
            if (end > static_cast<uint64_t>(file.size)) return {"the data chunk runs past the end of the file"};
            if (!format_seen) return {};
            return {"", static_cast<long>(std::min<uint64_t>(end + (size & 1), static_cast<uint64_t>(file.size)))};
        }
        const uint64_t next = static_cast<uint64_t>(pos) + 8 + size + (size & 1);
        if (next > static_cast<uint64_t>(file.size)) return {};
        pos = static_cast<long>(next);
    }
}

// An Ogg stream is a chain of pages; a file whose last page is cut short, or
// that ends without a last page, has lost the stream's end.
std::string page_check(FileBytes& file, long base)
{
    if (!file_bytes_up_to(file, file.size)) return "";
    const long size = file.size;
    long pos = base;
    bool ended = false;
    while (pos + 27 <= size && has(file.bytes.data() + pos, "OggS")) {
        const uint8_t* p = file.bytes.data() + pos;
        const int segments = p[26];
        if (pos + 27 + segments > size) return "the stream ends early";
        long body = 0;
        for (int i = 0; i < segments; ++i) body += p[27 + i];
        if (pos + 27 + segments + body > size) return "the stream ends early";
        ended = (p[5] & 0x04) != 0;
        pos += 27 + segments + body;
    }
    if (pos >= size && !ended && pos > base) return "the stream ends early";
    return "";
}

// Where the sound begins behind an ID3v2 tag, or 0 without one.
long after_id3(FileBytes& file)
{
    if (!holds(file, 10) || std::memcmp(file.bytes.data(), "ID3", 3) != 0) return 0;
    const uint8_t* t = file.bytes.data();
    const long body = long(t[6] & 0x7F) << 21 | long(t[7] & 0x7F) << 14 | long(t[8] & 0x7F) << 7 | long(t[9] & 0x7F);
    return 10 + body + ((t[5] & 0x10) ? 10 : 0);
}

Layout container_check(FileBytes& file)
{
    const long base = after_id3(file);
    if (!holds(file, base + 12)) return {};
    const uint8_t* h = file.bytes.data() + base;
    if (((has(h, "RIFF") || has(h, "RF64")) && has(h + 8, "WAVE")) ||
        (has(h, "FORM") && (has(h + 8, "AIFF") || has(h + 8, "AIFC"))))
        return chunk_check(file, base);
    if (has(h, "OggS")) return {page_check(file, base)};
    return {};
}

// -------------------------------------------------------------- libsndfile
// The file as libsndfile's virtual I/O sees it: read from memory, the
// memory filled from the file as the reading goes on, and ending where
// the sound does.
struct Reader {
    FileBytes* file;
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
    file_bytes_up_to(*r.file, static_cast<long>(r.pos + want));
    const sf_count_t held = static_cast<sf_count_t>(r.file->bytes.size());
    const sf_count_t got = std::clamp<sf_count_t>(held - r.pos, 0, want);
    if (got > 0) std::memcpy(into, r.file->bytes.data() + r.pos, static_cast<std::size_t>(got));
    r.pos += got;
    return got;
}

sf_count_t vio_write(const void*, sf_count_t, void*) { return 0; }
sf_count_t vio_tell(void* user) { return static_cast<Reader*>(user)->pos; }

// libsndfile's words for what went wrong, without the closing full stop.
std::string reason_of(SNDFILE* sf)
{
    std::string why = sf_strerror(sf);
    while (!why.empty() && (why.back() == '.' || why.back() == ' ' || why.back() == '\n')) why.pop_back();
    return why.empty() ? "it cannot be decoded" : why;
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

Decoded decode_with_libsndfile(FileBytes& file, long sound_end)
{
    SF_VIRTUAL_IO io{vio_length, vio_seek, vio_read, vio_write, vio_tell};
    Reader reader{&file, sound_end > 0 ? sound_end : file.size, 0};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (sf == nullptr) return failure(file.failed ? "" : reason_of(nullptr));
    struct Closer {
        SNDFILE* sf;
        ~Closer() { sf_close(sf); }
    } closer{sf};

    if (info.channels < 1) return failure("it holds no channel");
    if (info.samplerate < LOWEST_RATE || info.samplerate > HIGHEST_RATE)
        return failure("a rate of " + std::to_string(info.samplerate) + " Hz");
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
        if (n < 0 || file.failed) return failure(file.failed ? "" : reason_of(sf));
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
    if (sf_error(sf) != SF_ERR_NO_ERROR) return failure(reason_of(sf));
    // A FLAC stream says how long it is; one that stops before that is cut short.
    if (ended && (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC && frames_read < info.frames)
        return failure("the stream ends early");

    Decoded d;
    d.ok = true;
    d.cut = g.full();
    d.samples = std::move(g.samples);
    if (d.cut) d.samples.resize(static_cast<std::size_t>(LOAD_MAX));
    return d;
}

}   // namespace

bool container_signature(const uint8_t* head, std::size_t count)
{
    auto at = [&](std::size_t offset, const char* text) {
        const std::size_t n = std::strlen(text);
        return count >= offset + n && std::memcmp(head + offset, text, n) == 0;
    };
    return ((at(0, "RIFF") || at(0, "RF64")) && at(8, "WAVE")) || (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC"))) ||
           at(0, "fLaC") || at(0, "OggS") || at(0, "ID3");
}

bool file_bytes_up_to(FileBytes& file, long count)
{
    count = std::min(count, file.size);
    long held = static_cast<long>(file.bytes.size());
    if (held >= count) return true;
    if (file.failed || file.read_more == nullptr) return false;
    // Reads on in steps, so that a decoder asking for a few bytes at a time
    // does not make a DOS call for each.
    const long goal = std::min(file.size, std::max(count, held + READ_STEP));
    if (file.bytes.capacity() < static_cast<std::size_t>(goal))
        file.bytes.reserve(std::max(static_cast<std::size_t>(goal), 2 * file.bytes.capacity()));
    file.bytes.resize(static_cast<std::size_t>(goal));
    while (held < goal) {
        const long got = file.read_more(file.context, file.bytes.data() + held, goal - held);
        if (got < 0) file.failed = true;
        if (got <= 0) break;
        held += got;
    }
    file.bytes.resize(static_cast<std::size_t>(held));
    return held >= count;
}

FileBytes memory_file(const std::vector<uint8_t>& bytes)
{
    FileBytes f;
    f.size = static_cast<long>(bytes.size());
    f.bytes = bytes;
    return f;
}

Decoded decode_container(FileBytes& file)
{
    if (holds(file, WAV_HEADER_SIZE) && own_form(file.bytes.data())) return read_own_form(file);
    if (file.failed) return failure("");
    const Layout layout = container_check(file);
    if (file.failed) return failure("");
    if (!layout.damage.empty()) return failure(layout.damage);
    return decode_with_libsndfile(file, layout.sound_end);
}
