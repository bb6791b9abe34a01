// Bytes for the tests: whole files read and written, a ramp of sample
// values, and the FNV-1a checksums the tests pin outputs with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The whole file; nothing when it cannot be read.
inline Bytes read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
inline std::string read_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file made anew with `bytes`, its directory with it.
inline void write_text(const std::filesystem::path& path, const std::string& bytes)
{
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
inline void write_bytes(const std::filesystem::path& path, const Bytes& bytes)
{
    write_text(path, std::string(bytes.begin(), bytes.end()));
}

// n values from `start` on, `step` apart (modulo 256).
inline Bytes ramp(std::size_t n, unsigned step = 1, unsigned start = 0)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + i * step);
    return b;
}

// 32-bit FNV-1a.
inline uint32_t fnv1a(const uint8_t* bytes, std::size_t n)
{
    uint32_t h = 2166136261u;
    for (std::size_t k = 0; k < n; ++k) h = (h ^ bytes[k]) * 16777619u;
    return h;
}
inline uint32_t fnv1a(const Bytes& bytes) { return fnv1a(bytes.data(), bytes.size()); }

// 64-bit FNV-1a, carried on from `h`.
inline uint64_t fnv1a_64(const Bytes& bytes, uint64_t h = 0xcbf29ce484222325ull)
{
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}
