// PNG: signature, IHDR, one IDAT holding a zlib stream of stored (not
// compressed) blocks, IEND. Every row starts with filter byte 0.
#include "machine/host/script/png_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

// Passing an earlier result as crc carries the sum on over more data, because the inversion at the
// end of one call is undone at the start of the next.
uint32_t crc32(const uint8_t* data, std::size_t n, uint32_t crc = 0)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Reducing at each byte keeps both sums below 65521, so they cannot overflow and each fits its
// 16-bit half. The single byte 5 gives a = 6 and b = 6, so 0x00060006; no data gives 1.
uint32_t adler32(const std::vector<uint8_t>& data)
{
    uint32_t a = 1, b = 0;
    for (uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Most significant byte first, the order of PNG's numbers and of the checksum that ends a zlib
// stream.
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body)
{
    put32(out, static_cast<uint32_t>(body.size()));
    // The CRC covers the type and the body but not the length, so it starts here, after the length
    // is out.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

}   // namespace

bool write_png(const std::string& path, const uint8_t* indices, int width, int height, const uint32_t* palette)
{
    // At the largest size the rows take 16384 * 49153 bytes, about 805 million, so the IDAT length
    // still fits its 32-bit field.
    if (!indices || !palette || width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;

    std::vector<uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            // The mask keeps the lookup inside a palette of 16 entries whatever the index byte
            // holds.
            uint32_t rgb = palette[indices[static_cast<std::size_t>(y) * width + x] & 15];
            raw.push_back(static_cast<uint8_t>(rgb >> 16));
            raw.push_back(static_cast<uint8_t>(rgb >> 8));
            raw.push_back(static_cast<uint8_t>(rgb));
        }
    }

    std::vector<uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        // A stored block's length field has 16 bits, hence the cap. A 640 x 480 picture has 922080
        // bytes of rows and becomes 14 full blocks and a last one of 4590.
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool final_block = pos + n == raw.size();
        z.push_back(final_block ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n & 0xFF));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // The length again with its bits inverted, as the stored block format requires; a decoder
        // rejects the block if the two disagree.
        z.push_back(static_cast<uint8_t>(~n & 0xFF));
        z.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    put32(z, adler32(raw));

    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(width));
    put32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});   // 8 bits, RGB, deflate, no filter, no interlace

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", ihdr);
    chunk(file, "IDAT", z);
    chunk(file, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Closing flushes what is still buffered and can fail too, so the result needs both, and the
    // file is closed even after a short write.
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && written;
}
