// What loading and the mixer take from a sample file held as FileBytes,
// with no file handle of their own: a sound container decoded, any other
// file raw as a LoadPlan says.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/load_rules.h"
#include "files/sample_decode.h"

struct SampleRead {
    enum Outcome { ok, unreadable, undecodable };
    Outcome outcome = unreadable;
    std::string reason;   // why an undecodable file is
    std::vector<uint8_t> samples;
    bool decoded = false;          // unsigned already, at the playback rate
    bool cut = false;              // the sound was longer than LOAD_MAX samples
    std::vector<uint8_t> header;   // what wav_header becomes; empty: it stays
};

// A file that begins with a container signature is decoded whatever the
// extension; any other is read as `raw` plans it: a header, then the
// sample bytes. `file` is read on as far as that needs.
SampleRead read_sample_bytes(FileBytes& file, LoadPlan raw);
