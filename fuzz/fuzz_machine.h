// A machine of its own for the fuzz targets: no host window, no program
// thread. The target calls the program's procedures directly on it, in a
// scratch directory that is the start directory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class Machine;

namespace fuzz {

// The machine, switched on, in graphics mode, with the sample store
// allocated and the critical-error hook installed. Made on the first call.
Machine& machine();

// The start directory (a fresh temporary directory, removed at exit).
const std::filesystem::path& scratch();

// Puts the program's variables back to a fresh start (blocks kept) and
// makes the start directory current.
void fresh_state();

// The DOS form of a host path ("TMP\\ZEB-FUZZ-1"), without drive or
// leading backslash.
std::string dos_dir(const std::filesystem::path& host);

// Removes everything in the scratch directory.
void clear_scratch();

// A file name built from fuzz bytes that the host can create and a DOS
// path can name, which the chooser lists right after "." and "..": a
// capital letter chosen by `first`, then `middle` without "/", "\\", NUL
// and a ":" right after the letter, then `suffix`; at most 255 bytes.
std::string chooser_name(uint8_t first, const std::string& middle, const std::string& suffix);

// A click on chooser row `row` and its release, waiting in the mouse
// driver for the chooser's next two reads.
void click_chooser_row(int row);

// Writes `bytes` to `path`, replacing it.
void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Gives up the rights of root to read and search any directory, so that a
// directory without permissions cannot be read here either.
void drop_root_reading();

// Fails the run loudly: libFuzzer records the input that led here.
[[noreturn]] void fail(const std::string& what);
inline void check(bool ok, const std::string& what)
{
    if (!ok) fail(what);
}

}  // namespace fuzz
