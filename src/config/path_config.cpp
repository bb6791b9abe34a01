// "Sample path": the directory current when the chooser is left becomes the
// sample drive and directory.
#include <cstring>
#include <string>

#include "config/config_entries.h"
#include "core/menus.h"
#include "core/state/state.h"
#include "files/file_chooser.h"
#include "machine/machine.h"

void path_config()
{
    messages(5, 0);
    // The press that chose this entry would otherwise land on a row of the list.
    wait_for_release();
    char answer[16] = "";   // the directory mode names no file
    get_file_name(answer, 0, sample_ext);

    // Only a directory that is there: a chooser that could list nothing
    // leaves the sample path as it was.
    if (dos::ch_dir(".") == 0) {
        config_disk = static_cast<signed char>(dos::get_disk());
        std::string dir = dos::get_cur_dir(0);
        if (dir.size() < sizeof config_dir) std::memcpy(config_dir, dir.c_str(), dir.size() + 1);
    }
    messages(5, 1);
}
