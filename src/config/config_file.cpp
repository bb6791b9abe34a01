// zeb.cfg in the start directory: read at start-up and on "load colors",
// written whenever the configuration menu is left.
#include "config/config_file.h"

#include <string>

#include "config/config_text.h"
#include "core/state.h"
#include "machine/machine.h"

namespace {

const char CONFIG_NAME[] = "zeb.cfg";
const char CONFIG_TEMP[] = "zeb.tmp";     // the new file, renamed over the old one when whole
constexpr long READ_LIMIT = 1L << 20;     // a settings file is a few hundred bytes

// Makes a drive and a directory below its root current; false when the
// directory could not be entered (the root of the drive is then current).
bool go_to(int drive, const char* dir)
{
    dos::set_disk(drive);
    if (dos::get_disk() != drive) return false;
    dos::ch_dir("\\");
    return dir[0] == '\0' || dos::ch_dir(dir) == 0;
}

bool read_file(const char* name, std::string& bytes)
{
    int handle = dos::open(name, dos::O_READ);
    if (handle < 0) return false;
    char chunk[512];
    long got;
    while (static_cast<long>(bytes.size()) < READ_LIMIT &&
           (got = dos::read(handle, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<std::size_t>(got));
    dos::close(handle);
    return true;
}

// The whole text under a temporary name first, so that a failure at any
// step leaves the old file as it was.
bool write_file(const std::string& bytes)
{
    int handle = dos::open(CONFIG_TEMP, dos::O_WRITE);
    if (handle < 0) return false;
    long size = static_cast<long>(bytes.size());
    bool whole = dos::write(handle, bytes.data(), size) == size;
    whole = dos::close(handle) == 0 && whole;
    if (whole && dos::rename(CONFIG_TEMP, CONFIG_NAME) == 0) return true;
    dos::remove(CONFIG_TEMP);
    return false;
}

}  // namespace

void auto_config()
{
    // Only the start directory's file is read, never one that happens to
    // be current when the start directory is gone.
    std::string bytes;
    if (go_to(orig_disk, orig_dir) && read_file(CONFIG_NAME, bytes))
        read_config_text(bytes);
    else
        dos::cputs("error opening ZEB.CFG");
    go_to(config_disk, config_dir);
    if (sb_port != 0) dac_mode = 5;
}

void write_config()
{
    // The settings stay in memory whatever happens to the file.
    if (!go_to(orig_disk, orig_dir) || !write_file(config_text())) dos::cputs("zeb.cfg failed");
    go_to(config_disk, config_dir);
}
