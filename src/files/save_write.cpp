#include "files/save_write.h"

#include <string>

#include "files/wav_header.h"
#include "machine/machine.h"

namespace {
// A dot-name, so that the chooser never lists it.
const char* const TEMP_NAME = ".zeb-save.tmp";

bool write_all(int handle, const void* bytes, long count)
{
    return count == 0 || dos::write(handle, bytes, count) == count;
}
}  // namespace

Existing existing_entry(const char* name)
{
    dos::FindData f;
    const int every = dos::FA_RDONLY | dos::FA_HIDDEN | dos::FA_SYSTEM | dos::FA_DIREC | dos::FA_ARCH;
    for (int found = dos::find_first(name, f, every); found == 0; found = dos::find_next(f)) {
        if (f.name != name) continue;   // host names differ by case
        if (f.attrib & dos::FA_DIREC) return Existing::directory;
        if (f.attrib & dos::FA_RDONLY) return Existing::read_only_file;
        return Existing::file;
    }
    // A name the search patterns cannot express is still found by opening it.
    int handle = dos::open(name, dos::O_READ);
    if (handle < 0) return Existing::none;
    dos::close(handle);
    return Existing::file;
}

SaveResult write_sample(const char* name, const uint8_t* samples, uint16_t count, bool wav)
{
    int handle = dos::open(TEMP_NAME, dos::O_WRITE);
    if (handle < 0) return SaveResult::cannot_create;
    bool ok = true;
    if (wav) {
        auto header = wav_header_bytes(count);
        ok = write_all(handle, header.data(), static_cast<long>(header.size()));
    }
    ok = ok && write_all(handle, samples, count);
    ok = dos::close(handle) == 0 && ok;
    if (!ok) {
        dos::remove(TEMP_NAME);
        return SaveResult::cannot_write;
    }
    if (dos::rename(TEMP_NAME, name) != 0) {
        dos::remove(TEMP_NAME);
        return SaveResult::cannot_replace;
    }
    return SaveResult::saved;
}
