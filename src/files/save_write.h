// Writing the sample to a file, whole or not at all.
#pragma once
#include <cstdint>

enum class SaveResult { saved, no_directory, cannot_create, cannot_write, cannot_replace, read_only };

// What stands under `name` in the current directory.
enum class Existing { none, file, read_only_file, directory };
Existing existing_entry(const char* name);

// Writes the header when `wav`, then the `count` sample bytes, into a
// temporary file of a name of its own in the current directory, and
// renames it over `name` only once every byte is on the disk; an old file
// keeps its permissions. On failure the temporary file is removed and
// whatever stood under `name` is left as it was. A current directory that
// is gone is a failure (no_directory), never another directory.
SaveResult write_sample(const char* name, const uint8_t* samples, uint16_t count, bool wav);
