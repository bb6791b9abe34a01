// zeb.cfg in the start directory: read at start-up and on "load colors",
// written whenever the configuration menu is left.
#include "config/config_file.h"

#include <string>

#include "config/config_text.h"
#include "core/state.h"
#include "machine/machine.h"

namespace {

const char CONFIG_NAME[] = "zeb.cfg";
constexpr long READ_LIMIT = 1L << 20;   // a settings file is a few hundred bytes

// The start directory as a DOS path ending in "\". The file is always
// named by this whole path: never one that happens to be current.
std::string start_dir()
{
    std::string dir = std::string(1, static_cast<char>('A' + orig_disk)) + ":\\" + orig_dir;
    if (dir.back() != '\\') dir += '\\';
    return dir;
}

std::string config_path() { return start_dir() + CONFIG_NAME; }

// Makes the sample drive and directory current. A directory that cannot be
// entered leaves the current one as it is, never the root in its place.
void to_sample_dir()
{
    dos::set_disk(config_disk);
    dos::ch_dir("\\" + std::string(config_dir));
}

// A drive the machine has, with a disk in it.
bool drive_ready(int drive)
{
    if (drive < 0 || drive >= dos::set_disk(dos::get_disk())) return false;
    dos::FindData probe;
    std::string root = std::string(1, static_cast<char>('A' + drive)) + ":\\*.*";
    return dos::find_first(root, probe, dos::FA_DIREC) == 0;
}

// The attributes of the entry zeb.cfg in the start directory; -1 when it
// is not found there.
int entry_attributes()
{
    dos::FindData f;
    const int every = dos::FA_RDONLY | dos::FA_HIDDEN | dos::FA_SYSTEM | dos::FA_DIREC | dos::FA_ARCH;
    for (int found = dos::find_first(config_path(), f, every); found == 0; found = dos::find_next(f))
        if (f.name == CONFIG_NAME) return f.attrib;   // host names differ by case
    return -1;
}

enum class Read { read, missing, unreadable };

// A directory of that name holds no settings and counts as no file; any
// other zeb.cfg that cannot be opened is one whose settings are unknown.
Read read_file(std::string& bytes)
{
    int handle = dos::open(config_path(), dos::O_READ);
    if (handle < 0) {
        int why = dos::last_error();
        if (why == dos::ERR_FILE_NOT_FOUND || why == dos::ERR_PATH_NOT_FOUND) return Read::missing;
        int attrib = entry_attributes();
        return attrib >= 0 && (attrib & dos::FA_DIREC) ? Read::missing : Read::unreadable;
    }
    char chunk[512];
    long got = 0;
    while (static_cast<long>(bytes.size()) < READ_LIMIT && (got = dos::read(handle, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<std::size_t>(got));
    dos::close(handle);
    return got < 0 ? Read::unreadable : Read::read;
}

// A zeb.cfg marked read-only is not replaced, as a read-only sample is not.
bool read_only()
{
    int attrib = entry_attributes();
    return attrib >= 0 && (attrib & dos::FA_RDONLY);
}

// The whole text under a temporary name of its own first, so that a
// failure at any step leaves the old file as it was, and no other file of
// the start directory is ever touched.
bool write_file(const std::string& bytes)
{
    std::string temp = start_dir();
    int handle = dos::create_temp(temp);
    if (handle < 0) return false;
    long size = static_cast<long>(bytes.size());
    bool whole = dos::write(handle, bytes.data(), size) == size;
    whole = dos::close(handle) == 0 && whole;
    if (whole && dos::rename(temp, config_path()) == 0) return true;
    dos::remove(temp);
    return false;
}

}   // namespace

void auto_config()
{
    // The start directory's file only, and only while it is in reach.
    if (config_file_state != CFG_NO_START_DIR) {
        std::string bytes;
        switch (read_file(bytes)) {
        case Read::read: {
            signed char drive = config_disk;
            read_config_text(bytes);
            // A drive that is not there, or has no disk, would shut the
            // chooser and fail every save: the sample drive stays.
            if (!drive_ready(config_disk)) config_disk = drive;
            config_file_state = CFG_IN_USE;
            break;
        }
        case Read::missing:
            dos::cputs("error opening ZEB.CFG");
            config_file_state = CFG_IN_USE;
            break;
        case Read::unreadable:
            // Its settings cannot be had, so they must not be overwritten
            // either: the run goes on with what it has.
            if (config_file_state != CFG_UNREADABLE) dos::cputs("zeb.cfg cannot be read: settings are not saved");
            config_file_state = CFG_UNREADABLE;
            break;
        }
    }
    to_sample_dir();
    if (sb_port != 0) dac_mode = 5;
}

void write_config()
{
    // The settings stay in memory whatever happens to the file.
    if (config_file_state == CFG_IN_USE) {
        if (read_only())
            dos::cputs("zeb.cfg failed: read-only");
        else if (!write_file(config_text()))
            dos::cputs("zeb.cfg failed");
    }
    to_sample_dir();
}
