// The file chooser's listing over directories of odd names: long ones,
// spaces, bytes beyond ASCII, both cases, dots anywhere, names a DOS path
// cannot name, files and directories without permissions, and enough
// entries to fill the list. Each run builds the directory, lists it on the
// machine's DOS, and checks the list against the rules, then opens every
// file and enters every directory by the name the list shows.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/chooser_listing.h"
#include "fuzz_machine.h"
#include "machine/machine.h"
#include "reference_match.h"

namespace fs = std::filesystem;

namespace {

enum Kind { FILE_OK, DIR_OK, DIR_LOCKED, FILE_LOCKED, MANY_FILES, MANY_DIRS, LINK_DANGLING, LINK_LOOP, KINDS };
constexpr std::size_t NAME_MAX_BYTES = 255;
constexpr int ENTRIES_MAX = 260;

struct Made {
    bool dir;
    bool locked;
    bool link;   // a link that leads nowhere: never listed
};

bool creatable(const std::string& name)
{
    return !name.empty() && name.size() <= NAME_MAX_BYTES && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

void make(const fs::path& run, const std::string& name, Kind kind, std::map<std::string, Made>& made)
{
    if (!creatable(name) || made.count(name)) return;
    const bool dir = kind == DIR_OK || kind == DIR_LOCKED || kind == MANY_DIRS;
    const bool locked = kind == DIR_LOCKED || kind == FILE_LOCKED;
    const bool link = kind == LINK_DANGLING || kind == LINK_LOOP;
    fs::path p = run / name;
    std::error_code ec;
    if (link) {
        fs::create_symlink(kind == LINK_LOOP ? p : run / "nowhere" / name, p, ec);
        if (ec) fuzz::fail("cannot make link " + p.string());
    } else if (dir) {
        fs::create_directory(p);
    } else {
        fuzz::write_file(p, std::vector<uint8_t>(name.begin(), name.end()));
    }
    if (locked) ::chmod(p.c_str(), 0);
    made[name] = {dir, locked, link};
}

void unlock_and_remove(const fs::path& run, const std::map<std::string, Made>& made)
{
    for (const auto& [name, m] : made)
        if (m.locked) ::chmod((run / name).c_str(), 0700);
    std::error_code ec;
    fs::remove_all(run, ec);
    if (ec) fuzz::fail("cannot clear " + run.string() + ": " + ec.message());
}

std::string usable_extension(std::string ext)
{
    ext = ext.substr(0, 3);
    for (char c : ext)
        if (c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20) return "SMP";
    return ext;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::drop_root_reading();
    fuzz::machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int mode = in.ConsumeBool() ? 1 : 0;
    const std::string extension = usable_extension(in.ConsumeRandomLengthString(3));

    fuzz::fresh_state();
    const fs::path run = fuzz::scratch() / "run";
    std::map<std::string, Made> made;
    fs::create_directory(run);
    int entries = 0;
    while (in.remaining_bytes() > 0 && entries < ENTRIES_MAX) {
        Kind kind = static_cast<Kind>(in.ConsumeIntegralInRange<int>(0, KINDS - 1));
        std::string name = in.ConsumeRandomLengthString(NAME_MAX_BYTES + 8);
        if (kind == MANY_FILES || kind == MANY_DIRS) {
            int count = in.ConsumeIntegralInRange<int>(1, ENTRIES_MAX - entries);
            for (int i = 0; i < count; ++i)
                make(run, name + std::to_string(i), kind, made);
            entries += count;
        } else {
            make(run, name, kind, made);
            ++entries;
        }
    }

    const std::string run_dos = fuzz::dos_dir(run);
    if (dos::ch_dir("\\" + run_dos) != 0) fuzz::fail("cannot enter the run directory");
    static FileEntry list[LIST_MAX];
    const int drives = dos::set_disk(dos::get_disk());
    const int count = list_directory(list, mode, extension.c_str(), drives);
    fuzz::check(count >= 0, "a readable directory was not listed");
    fuzz::check(count <= LIST_MAX, "the list overran");

    // What the rules let into the list.
    const bool every = extension.find('*') != std::string::npos;
    std::set<std::string> want_files, want_dirs = {".", ".."};
    for (const auto& [name, m] : made) {
        if (m.link || !ref::addressable(name) || name[0] == '.') continue;
        if (m.dir && ref::matches("*.", name)) want_dirs.insert(name);
        if (!m.dir && mode == 1 && (every || ref::matches("*." + extension, name))) want_files.insert(name);
    }
    // The files and directories leave room for every drive.
    const int room = LIST_MAX - drives;
    const int files_fit = std::min<int>(static_cast<int>(want_files.size()), std::min(190, room));
    const int dirs_fit = std::min<int>(static_cast<int>(want_dirs.size()), room - files_fit);
    const int drives_fit = drives;

    int files = 0, dirs = 0, drive_entries = 0;
    for (int i = 0; i < count; ++i) {
        const FileEntry& e = list[i];
        if (i > 0 && ref::compare(list[i - 1].name, e.name) > 0)
            fuzz::fail("\"" + list[i - 1].name + "\" listed before \"" + e.name + "\"");
        if (e.kind >= 65) {
            ++drive_entries;
            fuzz::check(e.name == std::string("[") + static_cast<char>('A' + e.kind - 65) + ":]", "drive entry misnamed");
        } else if (e.kind == 0x10) {
            ++dirs;
            fuzz::check(want_dirs.count(e.name) == 1, "directory \"" + e.name + "\" listed against the rules");
        } else {
            ++files;
            fuzz::check(want_files.count(e.name) == 1, "file \"" + e.name + "\" listed against the rules");
            const bool locked = made.at(e.name).locked;
            fuzz::check(e.kind == (locked ? 0x21 : 0x20), "file \"" + e.name + "\" has a wrong attribute");
        }
    }
    fuzz::check(files == files_fit, "files listed: " + std::to_string(files) + ", expected " + std::to_string(files_fit));
    fuzz::check(dirs == dirs_fit, "directories listed: " + std::to_string(dirs) + ", expected " + std::to_string(dirs_fit));
    fuzz::check(drive_entries == drives_fit, "drive entries listed: " + std::to_string(drive_entries));

    // The names shown lead back to the same files and directories.
    for (int i = 0; i < count; ++i) {
        const FileEntry& e = list[i];
        if (e.kind >= 65 || e.name == "." || e.name == "..") continue;
        const Made& m = made.at(e.name);
        if (e.kind == 0x10) {
            int entered = dos::ch_dir(e.name);
            if (m.locked) {
                fuzz::check(entered == -1, "entered a directory that cannot be read: " + e.name);
                dos::FindData inside;
                fuzz::check(dos::find_first(e.name + "\\*.*", inside, dos::FA_DIREC) == -1,
                            "searched a directory that cannot be read: " + e.name);
                fuzz::check(dos::get_cur_dir(0) == run_dos, "a failed change moved the directory");
            } else {
                fuzz::check(entered == 0, "cannot enter directory \"" + e.name + "\"");
                fuzz::check(dos::get_cur_dir(0) == run_dos + "\\" + e.name, "entered another directory than \"" + e.name + "\"");
                fuzz::check(dos::ch_dir("..") == 0 && dos::get_cur_dir(0) == run_dos, "\"..\" does not lead back");
            }
        } else {
            int handle = dos::open(e.name, dos::O_READ);
            if (m.locked) {
                fuzz::check(handle < 0, "opened a file without permissions: " + e.name);
                continue;
            }
            fuzz::check(handle >= 0, "cannot open listed file \"" + e.name + "\"");
            char bytes[NAME_MAX_BYTES + 1];
            long got = dos::read(handle, bytes, sizeof bytes);
            dos::close(handle);
            fuzz::check(got >= 0 && std::string(bytes, static_cast<std::size_t>(got)) == e.name,
                        "\"" + e.name + "\" opened another file");
        }
    }
    unlock_and_remove(run, made);
    return 0;
}
