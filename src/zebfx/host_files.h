// The host's files for zebfx, by the editor's rules: only regular files
// are read (or "-", standard input), and OUT is written whole or not at
// all, through a hidden temporary file beside it that is renamed over it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/forms/load_rules.h"
#include "files/forms/sample_read.h"

// The extension as the editor holds a configured one: the part of the
// file name after its last dot, cut to three characters, letters in upper
// case; "" for none and for standard input.
std::string extension_of(const std::string& name);

// Reads `name` ("-": standard input) as loading or the mixer does (with
// `length`, the sample's), its extension taken as the configured one.
// Throws FxError (status 1) when the file cannot be read or decoded, with
// the reason.
SampleRead read_input(const std::string& name, ReadRules::Taking taking, long length);

// Writes `bytes` as `name` ("-": standard output) whole or not at all. The
// temporary file is made new (never through a link), private until it is
// complete, then given the old file's permissions (and owner and group
// where allowed) or a new file's usual ones, synced and renamed over
// `name`; the rename is synced too. A read-only file, a directory or a
// device under `name` is not replaced. Throws FxError (status 1) with the
// reason; the temporary file is removed and an old file left as it was.
void write_output(const std::string& name, const std::vector<uint8_t>& bytes);
