// zeb.cfg: read at start-up and on "load colors", written whenever the
// configuration menu is left. The file is the start directory's when it
// has one (a build tree, a portable copy); else the user's in the
// desktop's settings directory; else the first of the system's defaults is
// read, and the user's file takes the writes.
#include "config/config_file.h"

#include <cstring>
#include <string>

#include "config/config_text.h"
#include "core/state/state.h"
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

// The directory whose zeb.cfg this run writes, as picked by the last read.
std::string config_home;

std::string home() { return config_home.empty() ? start_dir() : config_home; }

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

// The attributes of the entry zeb.cfg in the directory `dir`; -1 when it
// is not found there.
int entry_attributes(const std::string& dir)
{
    dos::FindData f;
    const int every = dos::FA_RDONLY | dos::FA_HIDDEN | dos::FA_SYSTEM | dos::FA_DIREC | dos::FA_ARCH;
    for (int found = dos::find_first(dir + CONFIG_NAME, f, every); found == 0; found = dos::find_next(f))
        if (f.name == CONFIG_NAME) return f.attrib;   // host names differ by case
    return -1;
}

enum class Read { read, missing, unreadable };

// A directory of that name holds no settings and counts as no file; any
// other zeb.cfg that cannot be opened is one whose settings are unknown.
Read read_file(const std::string& dir, std::string& bytes)
{
    bytes.clear();
    int handle = dos::open(dir + CONFIG_NAME, dos::O_READ);
    if (handle < 0) {
        int why = dos::last_error();
        if (why == dos::ERR_FILE_NOT_FOUND || why == dos::ERR_PATH_NOT_FOUND) return Read::missing;
        int attrib = entry_attributes(dir);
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
    int attrib = entry_attributes(home());
    return attrib >= 0 && (attrib & dos::FA_RDONLY);
}

// The whole text under a temporary name of its own first, so that a
// failure at any step leaves the old file as it was, and no other file of
// the start directory is ever touched.
bool write_file(const std::string& bytes)
{
    std::string temp = home();
    int handle = dos::create_temp(temp);
    if (handle < 0) return false;
    long size = static_cast<long>(bytes.size());
    bool whole = dos::write(handle, bytes.data(), size) == size;
    whole = dos::close(handle) == 0 && whole;
    if (whole && dos::rename(temp, home() + CONFIG_NAME) == 0) return true;
    dos::remove(temp);
    return false;
}

// Makes the settings directory (and those above it) when it is not there;
// what cannot be made shows when the file is written.
void make_config_home()
{
    for (std::size_t at = config_home.find('\\', 3); at != std::string::npos; at = config_home.find('\\', at + 1))
        dos::mk_dir(config_home.substr(0, at));
}

// Finds the settings: the start directory's zeb.cfg, else the user's, else
// the first of the system's defaults. `config_home` is where they are
// written; `defaults` says they came from the system.
Read find_settings(std::string& bytes, bool& defaults)
{
    defaults = false;
    config_home = start_dir();
    Read got = read_file(config_home, bytes);
    if (got != Read::missing) return got;
    const std::string user = desktop::user_settings_dir();
    if (!user.empty()) {
        config_home = user;
        got = read_file(config_home, bytes);
        if (got != Read::missing) return got;
    }
    for (const std::string& dir : desktop::system_settings_dirs()) {
        std::string text;
        if (read_file(dir, text) == Read::read) {
            bytes = text;
            defaults = true;
            return Read::read;
        }
    }
    return Read::missing;
}

}   // namespace

void auto_config()
{
    // Nothing while the start directory is out of reach.
    config_home.clear();
    if (config_file_state != CFG_NO_START_DIR) {
        std::string bytes;
        bool defaults = false;
        switch (find_settings(bytes, defaults)) {
        case Read::read: {
            signed char drive = config_disk;
            std::string dir = config_dir;
            read_config_text(bytes);
            // A drive that is not there, or has no disk, would shut the
            // chooser and fail every save: the sample drive stays.
            if (!drive_ready(config_disk)) config_disk = drive;
            // The system's defaults are for every user and every start:
            // the sample directory stays the start directory.
            if (defaults) {
                config_disk = drive;
                std::memcpy(config_dir, dir.c_str(), dir.size() + 1);
            }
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
        if (home() != start_dir()) make_config_home();
        if (read_only())
            dos::cputs("zeb.cfg failed: read-only");
        else if (!write_file(config_text()))
            dos::cputs("zeb.cfg failed");
    }
    to_sample_dir();
}
