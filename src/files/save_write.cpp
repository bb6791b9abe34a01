#include "files/save_write.h"

#include <string>
#include <vector>

#include "files/sample_encode.h"
#include "files/wav_header.h"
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
    // A sound file is made whole before anything goes to the disk.
    std::vector<uint8_t> sound;
    const bool encoded = form == SaveForm::aiff || form == SaveForm::flac;
    if (encoded && !encode_sound(form, samples, count, sound)) return SaveResult::cannot_encode;

    std::string temp;   // in the current directory; the name made is added
    int handle = dos::create_temp(temp);
    if (handle < 0)
        return dos::last_error() == dos::ERR_PATH_NOT_FOUND ? SaveResult::no_directory : SaveResult::cannot_create;
    bool ok = true;
    if (encoded) {
        ok = write_all(handle, sound.data(), static_cast<long>(sound.size()));
    } else {
        if (form == SaveForm::wav) {
            auto header = wav_header_bytes(count);
            ok = write_all(handle, header.data(), static_cast<long>(header.size()));
        }
        ok = ok && write_all(handle, samples, count);
    }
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
