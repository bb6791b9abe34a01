// What loading and the mixer take from a sample file held as FileBytes,
// with no file handle of their own: a sound container decoded, any other
// file raw as a LoadPlan says.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/forms/load_rules.h"
#include "files/forms/sample_decode.h"

// How a file is read: by loading (all but its last byte, 65,530 bytes at
// most) or by the mixer (as far as the sample goes, its last byte too).
struct ReadRules {
    enum Taking { load, mixer };
    Taking taking = load;
    long length = 0;             // the sample's, for the mixer
    bool wav = false;            // the extension makes every file a WAV file (loads_as_wav)
    bool raw_fallback = false;   // a raw extension: a file that cannot be decoded is read raw
};

// The rules for the configured extension `extension`.
ReadRules read_rules(ReadRules::Taking taking, long length, const char* extension);

struct SampleRead {
    enum Outcome { ok, unreadable, undecodable };
    Outcome outcome = unreadable;
    std::string reason;   // why an undecodable file is
    std::vector<uint8_t> samples;
    bool decoded = false;          // unsigned already, at the playback rate
    bool cut = false;              // the sound was longer than the samples taken
    std::vector<uint8_t> header;   // what wav_header becomes; empty: it stays
};

// A file in ZEB's own WAV form is read as every WAV file is, raw behind
// its 44-byte header, as far as its data chunk goes. Any other file that
// begins with a container signature is decoded whatever the extension;
// under a raw extension one that cannot be decoded is read raw. Any other
// file is read raw: a header when the extension is WAV, then the sample
// bytes. `file` is read as far as that needs.
SampleRead read_sample_bytes(FileBytes& file, const ReadRules& rules);
