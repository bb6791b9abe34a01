#include "files/save_write.h"

#include <string>
#include <vector>

#include "files/forms/save_bytes.h"
#include "machine/machine.h"

namespace {
bool write_all(int handle, const void* bytes, long count)
{
    return count == 0 || dos::write(handle, bytes, count) == count;
}
}   // namespace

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

SaveResult write_sample(const char* name, const uint8_t* samples, uint16_t count, SaveForm form)
{
    if (save_refusal(form) != nullptr) return SaveResult::refused;
    // The file is made whole before anything goes to the disk.
    std::vector<uint8_t> bytes;
    if (!save_bytes(form, samples, count, bytes)) return SaveResult::cannot_encode;

    std::string temp;   // in the current directory; the name made is added
    int handle = dos::create_temp(temp);
    if (handle < 0)
        return dos::last_error() == dos::ERR_PATH_NOT_FOUND ? SaveResult::no_directory : SaveResult::cannot_create;
    bool ok = write_all(handle, bytes.data(), static_cast<long>(bytes.size()));
    ok = dos::close(handle) == 0 && ok;
    if (!ok) {
        dos::remove(temp);
        return SaveResult::cannot_write;
    }
    if (dos::rename(temp, name) != 0) {
        dos::remove(temp);
        return SaveResult::cannot_replace;
    }
    return SaveResult::saved;
}
