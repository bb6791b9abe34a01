// A machine of its own for the fuzz targets: no host window, no program
// thread. The target calls the program's procedures directly on it, in a
// scratch directory that is the start directory.
#pragma once
#include <fuzzer/FuzzedDataProvider.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "untraced.h"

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

// Removes everything in `dir`, also what has no permissions; links are
// removed, never followed.
void empty_dir(const std::filesystem::path& dir);

// A directory beside the scratch directory that no run may write: it holds
// one file, the target of links that fuzzed directories hold.
const std::filesystem::path& outside();
const std::filesystem::path& outside_file();   // the file there
std::filesystem::path outside_nowhere();       // a name there that must stay free
const std::string& outside_content();          // what the file holds
// Fails the run when anything in outside() was written, replaced, added
// or removed.
void check_outside();

// Entries named like the editor's temporary files: ".zeb-" with eight
// letters and ".tmp", the old "zeb.tmp" and ".zeb-save.tmp".
enum class TempForm { unique, old_name, save_name };
std::string temp_name(TempForm form, uint64_t letters);
// What such an entry is: a file, a directory, or a link to the file
// outside, to a file of this directory, or to a free name outside.
enum class TempKind { file, directory, link_out, link_in, link_nowhere };
// Makes one in `dir`; a link_in leads to `inside` there. `content` is what
// a file of that name holds.
void make_temp_entry(const std::filesystem::path& dir, const std::string& name, TempKind kind,
                     const std::string& inside, const std::string& content);

// The temporary-name entries of the loader and mixer targets, taken from
// the input: 1 to 4 of them.
struct TempEntry {
    std::string name;
    TempKind kind;
};
std::vector<TempEntry> consume_temp_entries(FuzzedDataProvider& in);
// Whether the chooser lists `e` as a file when its extension is `extension`
// (the editor's own rules, written out plainly).
bool temp_entry_listed(const TempEntry& e, const std::string& extension);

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
inline void check(bool ok, const char* what)
{
    if (!ok) fail(what);
}
// For a message that takes work to make (names put together): `what()` is
// called only when the check fails, as most checks run for every entry.
template <typename What>
requires std::invocable<What&>
void check(bool ok, What&& what)
{
    if (!ok) fail(what());
}

}   // namespace fuzz
