#include "files/chooser_listing.h"

#include <algorithm>

#include "machine/machine.h"

namespace {
constexpr int WITH_DIRS = dos::FA_DIREC;

void file_pass(FileEntry* list, int& count, int limit, const char* extension)
{
    dos::FindData f;
    bool every = lists_every_file(extension);
    int found = dos::find_first(file_pattern(extension), f, every ? 0 : WITH_DIRS);
    for (; found == 0; found = dos::find_next(f)) {
        // A directory whose name matches the pattern is not a file; the
        // files found after it are still listed.
        if (f.attrib & dos::FA_DIREC) continue;
        if (hidden_name(f.name)) continue;
        if (!add_entry(list, count, limit, f.name, f.attrib)) break;
    }
}

void directory_pass(FileEntry* list, int& count, int limit)
{
    dos::FindData f;
    for (int found = dos::find_first("*.", f, WITH_DIRS); found == 0; found = dos::find_next(f)) {
        if (f.attrib != KIND_DIR || hidden_name(f.name)) continue;
        if (!add_entry(list, count, limit, f.name, KIND_DIR)) break;
    }
}
}   // namespace

bool directory_lists()
{
    dos::FindData probe;
    return dos::find_first("*.*", probe, WITH_DIRS) == 0;
}

int list_directory(FileEntry* list, int mode, const char* extension, int drives)
{
    // Room is kept for the drives, so that a full directory is no trap:
    // they can always be chosen to go elsewhere.
    const int room = LIST_MAX - std::clamp(drives, 0, LIST_MAX);
    int count = 0;
    if (mode == 1) file_pass(list, count, std::min(FILE_PASS_MAX, room), extension);
    directory_pass(list, count, room);
    // A directory that gave entries lists; only when the passes found
    // nothing must a search tell one that cannot be listed from an empty one.
    if (count == 0 && !directory_lists()) return -1;
    for (int k = 0; k < drives; ++k)
        if (!add_entry(list, count, LIST_MAX, drive_entry_name(k), KIND_DRIVE + k)) break;
    sort_entries(list, count);
    return count;
}
