// Sample files in a sound container (WAV, RF64, AIFF, AIFC, FLAC, Ogg,
// MPEG after an ID3 tag): found by their first bytes, decoded from memory
// by libsndfile and converted to the sample store's form, unsigned 8-bit
// mono at the playback rate.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr double PLAYBACK_RATE = 1193182.0 / 100;   // samples a second played
// The rate a converted file is given: the playback rate in whole hertz, as
// sound files and tools state a rate (0.0015 % from it, far below hearing).
constexpr double CONVERT_RATE = 11932;
constexpr long SIGNATURE_BYTES = 12;   // what container_signature() looks at

// True when `head` (the file's first bytes, at most SIGNATURE_BYTES of
// them) begins with one of the container signatures: "RIFF" or "RF64" with
// "WAVE" at byte 8, "FORM" with "AIFF" or "AIFC" at byte 8, "fLaC", "OggS",
// "ID3". Nothing weaker counts.
bool container_signature(const uint8_t* head, std::size_t count);

// A file read from its start only as far as the decoder asks: `bytes` holds
// what has been read so far, `read_more` appends up to `count` further bytes
// to it and gives the number read, 0 at the end, -1 on an error.
struct FileBytes {
    long size = 0;   // the whole file's length
    std::vector<uint8_t> bytes;
    long (*read_more)(void* context, uint8_t* into, long count) = nullptr;
    void* context = nullptr;
    bool failed = false;   // a read failed: the file is unreadable
};

// Makes `file` hold at least its first `count` bytes (fewer where the file
// is shorter); false when it does not hold them all afterwards.
bool file_bytes_up_to(FileBytes& file, long count);

struct Decoded {
    bool ok = false;
    std::string reason;             // why not, when !ok (empty when a read failed)
    std::vector<uint8_t> samples;   // at most LOAD_MAX, 128 is silence
    bool cut = false;               // the converted sound was longer than LOAD_MAX
    bool own_form = false;          // the 44-byte header ZEB writes: read as ZEB always read it
};

// Decodes a file that container_signature() accepted. The 8-bit mono WAV
// of ZEB's own 44-byte form at a rate within 1 % of the playback rate is
// read as ZEB has always read it (the bytes after the header, all but the
// file's last byte, as far as the data chunk goes); any other file goes
// through libsndfile: its channels averaged, its rate converted when it is
// more than 1 % away from the playback rate, and rounded to 8 bits. Only
// as much of a long file is read and converted as the first LOAD_MAX
// samples need.
Decoded decode_container(FileBytes& file);

// A whole file held in memory as FileBytes (tests, benchmarks, fuzzing).
FileBytes memory_file(const std::vector<uint8_t>& bytes);
