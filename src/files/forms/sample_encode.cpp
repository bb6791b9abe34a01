#include "files/forms/sample_encode.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "files/forms/wav_header.h"

namespace {
constexpr std::size_t SHORTS_PER_BLOCK = 4096;

// A file in memory as libsndfile's virtual I/O writes it: it seeks back to
// finish its headers, and FLAC's encoder reads what it wrote.
struct Memory {
    std::vector<uint8_t>* bytes;
    sf_count_t pos;
};

sf_count_t mem_length(void* user) { return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes->size()); }

sf_count_t mem_seek(sf_count_t offset, int whence, void* user)
{
    Memory& m = *static_cast<Memory*>(user);
    sf_count_t to = offset;
    if (whence == SEEK_CUR)
        to += m.pos;
    else if (whence == SEEK_END)
        to += static_cast<sf_count_t>(m.bytes->size());
    else if (whence != SEEK_SET)
        return -1;
    if (to < 0) return -1;
    m.pos = to;
    return to;
}

sf_count_t mem_read(void* into, sf_count_t count, void* user)
{
    Memory& m = *static_cast<Memory*>(user);
    const sf_count_t size = static_cast<sf_count_t>(m.bytes->size());
    if (count <= 0 || m.pos >= size) return 0;
    const sf_count_t got = std::min(count, size - m.pos);
    std::memcpy(into, m.bytes->data() + m.pos, static_cast<std::size_t>(got));
    m.pos += got;
    return got;
}

sf_count_t mem_write(const void* from, sf_count_t count, void* user)
{
    Memory& m = *static_cast<Memory*>(user);
    if (count <= 0) return 0;
    const std::size_t end = static_cast<std::size_t>(m.pos + count);
    if (end > m.bytes->size()) m.bytes->resize(end);
    std::memcpy(m.bytes->data() + m.pos, from, static_cast<std::size_t>(count));
    m.pos += count;
    return count;
}

sf_count_t mem_tell(void* user) { return static_cast<Memory*>(user)->pos; }

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

void put_be32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// After an odd number of 8-bit samples libsndfile (1.2) counts the pad
// byte that ends the sound chunk as one more sample, in the frame count of
// "COMM" and in the size of "SSND"; readers would then hear a sample that
// was never saved. Both are put back to the samples written; a file that
// says it right is left alone.
void fix_odd_aiff(std::vector<uint8_t>& file, uint32_t count)
{
    if (count % 2 == 0) return;
    std::size_t pos = 12;
    while (pos + 8 <= file.size()) {
        uint8_t* c = file.data() + pos;
        const uint32_t size = be32(c + 4);
        if (std::memcmp(c, "COMM", 4) == 0 && size >= 6 && pos + 14 <= file.size() && be32(c + 10) == count + 1)
            put_be32(c + 10, count);
        if (std::memcmp(c, "SSND", 4) == 0 && size == 8 + count + 1) put_be32(c + 4, 8 + count);
        pos += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
}
}   // namespace

bool encode_sound(SaveForm form, const uint8_t* samples, uint16_t count, std::vector<uint8_t>& out)
{
    out.clear();
    SF_INFO info{};
    info.samplerate = static_cast<int>(WAV_RATE);
    info.channels = 1;
    if (form == SaveForm::aiff)
        info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_S8;
    else if (form == SaveForm::flac)
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_S8;
    else
        return false;

    SF_VIRTUAL_IO io{mem_length, mem_seek, mem_read, mem_write, mem_tell};
    Memory memory{&out, 0};
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (sf == nullptr) return false;
    // A short's high byte is the 8-bit sample: libsndfile keeps it exactly.
    short block[SHORTS_PER_BLOCK];
    bool ok = true;
    for (std::size_t done = 0; ok && done < count;) {
        const std::size_t n = std::min<std::size_t>(SHORTS_PER_BLOCK, count - done);
        for (std::size_t i = 0; i < n; ++i) block[i] = static_cast<short>((samples[done + i] - 128) * 256);
        ok = sf_write_short(sf, block, static_cast<sf_count_t>(n)) == static_cast<sf_count_t>(n);
        done += n;
    }
    ok = sf_close(sf) == 0 && ok;   // the headers and FLAC's last frame are written here
    if (!ok) {
        out.clear();
        return false;
    }
    if (form == SaveForm::aiff) fix_odd_aiff(out, count);
    return true;
}
