// Sample files in a sound container (WAV, RF64, AIFF, AIFC, FLAC, Ogg,
// MPEG after an ID3 tag): found by their first bytes, decoded in place by
// libsndfile and converted to the sample store's form, unsigned 8-bit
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
// How far into a file the decoder looks for where its sound begins, and
// how much of a stream (Ogg, FLAC, MPEG) it is given from there: far more
// than the 65,530 samples loading takes need, and the same for a file of
// any size, so that neither memory nor time grows with the file.
constexpr long SOUND_SPAN = 64L * 1024 * 1024;
constexpr long READ_WINDOW = 64 * 1024;   // bytes read from the file at a time at least
// The reason a file is not loaded when memory is short.
constexpr const char* NO_MEMORY_REASON = "there is not enough memory to read it";

// True when `head` (the file's first bytes, at most SIGNATURE_BYTES of
// them) begins with one of the container signatures: "RIFF" or "RF64" with
// "WAVE" at byte 8, "FORM" with "AIFF" or "AIFC" at byte 8, "fLaC", "OggS",
// "ID3". Nothing weaker counts.
bool container_signature(const uint8_t* head, std::size_t count);

// A sample file read in place: every read goes to the file at the place
// asked, through a window of READ_WINDOW bytes so that a decoder reading a
// few bytes at a time does not make a call for each; nothing else of the
// file is kept. `read_at` reads up to `count` bytes from `pos` on into
// `into` and gives the number read, 0 at the end, -1 on an error. A file
// held whole in memory has its bytes in `held` and no `read_at`.
struct FileBytes {
    long size = 0;   // the file's length
    long (*read_at)(void* context, long pos, uint8_t* into, long count) = nullptr;
    void* context = nullptr;
    std::vector<uint8_t> held;
    // Only the first `size` bytes of a longer file are at hand (standard
    // input read to a bound): a sound running past them is not damaged.
    bool open_ended = false;
    bool failed = false;   // a read failed: the file is unreadable
    long bytes_read = 0;   // what was read from the file in all

    std::vector<uint8_t> window;   // the file's bytes [window_at, window_at + window_length)
    long window_at = 0;
    long window_length = 0;
};

// Copies up to `count` of the file's bytes from `pos` on into `into` and
// gives the number copied: fewer at the end of the file or after a read
// that failed (then `file.failed` is set).
long read_bytes(FileBytes& file, long pos, uint8_t* into, long count);
// True when all `count` bytes from `pos` on were copied.
bool read_all(FileBytes& file, long pos, uint8_t* into, long count);
// Makes the window, so that no read needs memory afterwards (reads made
// from inside a decoding library must not throw); false when there is no
// memory for it.
bool prepare_window(FileBytes& file);

struct Decoded {
    bool ok = false;
    std::string reason;             // why not, when !ok (empty when a read failed)
    std::vector<uint8_t> samples;   // at most LOAD_MAX, 128 is silence
    bool cut = false;               // the converted sound was longer than LOAD_MAX
};

// True when `header`, a file's first 44 bytes, is ZEB's own: an 8-bit
// mono PCM WAV at a rate within 1 % of the playback rate, its data chunk
// at byte 36. Such a file is read as ZEB has always read a WAV file, a
// raw file behind its header (files/forms/sample_read.h), not decoded.
bool own_form_header(const uint8_t* header);
// The data bytes its data chunk declares; -1 for the sizes that writers
// which cannot seek back leave (the data then goes to the file's end).
long own_form_declared(const uint8_t* header);

// Decodes a file that container_signature() accepted and that is not of
// ZEB's own form: through libsndfile, its channels averaged, its rate
// converted when it is more than 1 % away from the playback rate, and
// rounded to 8 bits. Only
// as much of a long file is read and converted as the first LOAD_MAX
// samples need, and libsndfile sees no more of it than SOUND_SPAN allows.
// Reasons are in the editor's words, with libsndfile's after them where
// they tell more; a lack of memory is a reason too.
Decoded decode_container(FileBytes& file);

// A whole file held in memory as FileBytes (tests, benchmarks, fuzzing).
FileBytes memory_file(const std::vector<uint8_t>& bytes);
