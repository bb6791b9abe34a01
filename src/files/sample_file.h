// Reading a sample file through the DOS layer, for loading and for the
// mixer: a sound container is decoded, any other file is read raw.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/load_rules.h"

struct SampleRead {
    enum Outcome { ok, unreadable, undecodable };
    Outcome outcome = unreadable;
    std::string reason;   // why an undecodable file is
    std::vector<uint8_t> samples;
    bool decoded = false;          // unsigned already, at the playback rate
    bool cut = false;              // the sound was longer than LOAD_MAX samples
    std::vector<uint8_t> header;   // what wav_header becomes; empty: it stays
};

// Reads the file open on `handle`, `size` bytes long. One that begins with
// a container signature is decoded whatever the extension; any other is
// read as `raw` plans it: a header, then the sample bytes.
SampleRead read_sample(int handle, long size, LoadPlan raw);
