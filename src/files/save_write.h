// Writing the sample to a file, whole or not at all.
#pragma once
#include <cstdint>

#include "files/forms/save_form.h"

// refused: a form that is only read (nothing is touched); cannot_encode:
// libsndfile could not make the sound file (nothing is touched either).
enum class SaveResult {
    saved,
    no_directory,
    cannot_create,
    cannot_write,
    cannot_replace,
    read_only,
    refused,
    cannot_encode
};

// What stands under `name` in the current directory.
enum class Existing { none, file, read_only_file, directory };
Existing existing_entry(const char* name);

// Writes the `count` sample bytes in `form` (raw; the WAV header and the
// bytes; an AIFF or FLAC file made in memory first) into a temporary file
// of a name of its own in the current directory, and renames it over
// `name` only once every byte is on the disk; an old file
// keeps its permissions. On failure the temporary file is removed and
// whatever stood under `name` is left as it was. A current directory that
// is gone is a failure (no_directory), never another directory.
SaveResult write_sample(const char* name, const uint8_t* samples, uint16_t count, SaveForm form);
