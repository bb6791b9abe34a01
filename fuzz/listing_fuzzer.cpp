// The file chooser's listing over directories of odd names: long ones,
// spaces, bytes beyond ASCII, both cases, dots anywhere, names a DOS path
// cannot name, files and directories without permissions, names of the
// editor's temporary files (files, directories, links out of the
// directory, into it and to nothing), and enough entries to fill the list.
// Each run builds the directory, lists it on the machine's DOS, and checks
// the list against the rules, then opens every file and enters every
// directory by the name the list shows; nothing outside the scratch
// directory is written.
#include <dirent.h>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

#include "files/chooser_listing.h"
#include "fuzz_machine.h"
#include "machine/machine.h"
#include "reference_match.h"

namespace fs = std::filesystem;

namespace {

enum Kind {
    FILE_OK,
    DIR_OK,
    DIR_LOCKED,
    FILE_LOCKED,
    MANY_FILES,
    MANY_DIRS,
    LINK_DANGLING,
    LINK_LOOP,
    TEMP_NAME,
    KINDS
};
constexpr std::size_t NAME_MAX_BYTES = 255;
constexpr int ENTRIES_MAX = 260;

struct Made {
    bool dir = false;
    bool locked = false;
    bool link = false;               // a link that leads nowhere: never listed
    uint32_t size = 0;               // of a file (set when it is made), or of the file outside a link leads to
    std::string target;              // where a link leads ("" for no link)
    const Made* same_as = nullptr;   // for a link to a file of the directory: that file
    int pooled = -1;                 // the pool file that a plain file is a name of
    bool plain() const { return !dir && !locked && !link && target.empty(); }
    uint32_t file_size() const { return same_as != nullptr ? same_as->size : size; }
};

// A file's size tells which one it is. The files are sparse, all zeros.
// A plain file is a second name of a file of the pool, made once: a name
// is made and removed in less than half the time of a new file. No two
// names in the directory share a pool file. A file without permissions is
// a file of its own, as its mode would be the pool file's.
constexpr int POOL = 320;   // above ENTRIES_MAX: every entry may be a plain file

constexpr uint32_t pool_size(int i)
{
    return 256 + static_cast<uint32_t>(i) * 52429u;   // up to 16 MiB; never the size of the file outside
}

uint32_t size_for(std::string_view name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return 256 + h % (1u << 24);
}

// By name; hashed, as the names are long and a comparison of two of them
// costs libFuzzer a memcmp hook. Looked up by views of names (those a
// directory read gives too), without copying them. The names and the
// table live in storage of the run (run_storage()), given back at once
// when the next run starts: no allocation for each entry.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using Name = std::pmr::string;
using Entries = std::pmr::unordered_map<Name, Made, NameHash, std::equal_to<>>;

std::pmr::monotonic_buffer_resource& run_storage()
{
    static std::array<std::byte, 1 << 20> bytes;   // far more than ENTRIES_MAX entries take
    static std::pmr::monotonic_buffer_resource storage(bytes.data(), bytes.size());
    return storage;
}

bool creatable(const std::string& name)
{
    return !name.empty() && name.size() <= NAME_MAX_BYTES && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

FUZZ_UNTRACED void plan(const std::string& run, const std::string& name, Kind kind, Entries& want)
{
    if (!creatable(name)) return;
    const auto [it, added] = want.try_emplace(Name(name, want.get_allocator()));
    if (!added) return;
    const Name& n = it->first;
    Made& m = it->second;
    m.dir = kind == DIR_OK || kind == DIR_LOCKED || kind == MANY_DIRS;
    m.locked = kind == DIR_LOCKED || kind == FILE_LOCKED;
    m.link = kind == LINK_DANGLING || kind == LINK_LOOP;
    if (m.locked && !m.dir) m.size = size_for(n);
    if (m.link) m.target.append(run).append(kind == LINK_LOOP ? "/" : "/nowhere/").append(n);
}

// An entry of a temporary file's name: its letters from the fuzzed name, a
// link into the directory leading to the last plain file made.
FUZZ_UNTRACED void plan_temp(const std::string& run, const std::string& letters, fuzz::TempForm form,
                             fuzz::TempKind kind, const std::string& last_file, Entries& want)
{
    uint64_t bits = 0;
    for (std::size_t i = 0; i < letters.size() && i < 8; ++i)
        bits |= uint64_t{static_cast<uint8_t>(letters[i])} << (8 * i);
    const std::string name = fuzz::temp_name(form, bits);
    if (want.contains(std::string_view(name)) || (kind == fuzz::TempKind::link_in && last_file.empty())) return;
    Made m;
    switch (kind) {
    case fuzz::TempKind::file: break;
    case fuzz::TempKind::directory: m.dir = true; break;
    case fuzz::TempKind::link_out:
        m.size = static_cast<uint32_t>(fuzz::outside_content().size());
        m.target = fuzz::outside_file().native();
        break;
    case fuzz::TempKind::link_in:
        m.same_as = &want.find(std::string_view(last_file))->second;
        m.target = run + "/" + last_file;
        break;
    case fuzz::TempKind::link_nowhere:
        m.link = true;
        m.target = fuzz::outside_nowhere().native();
        break;
    }
    want.try_emplace(Name(name, want.get_allocator()), std::move(m));
}

// The run directory is kept from run to run: only the entries that differ
// from the last run's are removed and made, as making and removing them
// is most of a run's time. What it holds is the same as if it were built
// anew. What each entry is, is remembered as a hash of its name and one of
// its whole description, in two tables of fixed size (the last run's and
// this one's): a run that leaves more entries than it found allocates no
// more than it frees, so libFuzzer does not take it for a leak and run it
// again.
FUZZ_UNTRACED uint64_t fnv(uint64_t h, std::string_view bytes)
{
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return (h ^ 0xFF) * 1099511628211ull;   // ends the field
}

constexpr uint64_t FNV_START = 14695981039346656037ull;

FUZZ_UNTRACED uint64_t name_hash(std::string_view name) { return fnv(FNV_START, name); }

// What the entry is as planned; a plain file's pool file is chosen when
// it is made (the size of the others follows from the name).
FUZZ_UNTRACED uint64_t entry_hash(std::string_view name, const Made& m)
{
    const char fields[] = {static_cast<char>(m.dir), static_cast<char>(m.locked), static_cast<char>(m.link)};
    const uint64_t h = fnv(fnv(fnv(FNV_START, name), std::string_view(fields, sizeof fields)), m.target);
    return h == 0 ? 1 : h;   // 0 marks a free slot
}

// Open addressing by the name's hash; a slot is free while `entry` is 0.
class Prints {
public:
    struct Slot {
        uint64_t name = 0, entry = 0;
        int pooled = -1;     // the pool file of a plain file
        bool seen = false;   // found in the directory as it is described
    };
    FUZZ_UNTRACED Slot& at(uint64_t name)
    {
        for (std::size_t i = name;; ++i) {
            Slot& s = slots_[i & (SLOTS - 1)];
            if (s.entry == 0 || s.name == name) return s;
        }
    }
    FUZZ_UNTRACED void clear() { slots_.fill(Slot{}); }

private:
    static constexpr std::size_t SLOTS = 1024;   // a power of two, well above ENTRIES_MAX
    std::array<Slot, SLOTS> slots_{};
};

Prints prints[2];   // the last run's and this run's, in turn
int last_prints = 0;

// The pool: POOL files named by their number, each of its own size, in
// a directory beside the run directory; open while the target runs.
int pool_dir = -1;

FUZZ_UNTRACED void make_pool(const std::string& dir)
{
    if (::mkdir(dir.c_str(), 0777) != 0) fuzz::fail("cannot make " + dir);
    pool_dir = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pool_dir < 0) fuzz::fail("cannot read " + dir);
    for (int i = 0; i < POOL; ++i) {
        const std::string name = std::to_string(i);
        if (::mknodat(pool_dir, name.c_str(), S_IFREG | 0666, 0) != 0 ||
            ::truncate((dir + "/" + name).c_str(), pool_size(i)) != 0)
            fuzz::fail("cannot make " + dir + "/" + name + ": " + std::strerror(errno));
    }
}

// Made relative to the open directory `dir`; the size of a file of its own
// is set through its whole path (`path`, a buffer kept from run to run).
FUZZ_UNTRACED void make_entry(int dir, const std::string& run, const Name& name, const Made& m, std::string& path)
{
    const char* n = name.c_str();
    bool ok;
    if (!m.target.empty()) {
        ok = ::symlinkat(m.target.c_str(), dir, n) == 0;
    } else if (m.dir) {
        ok = ::mkdirat(dir, n, 0777) == 0;
    } else if (m.pooled >= 0) {
        char pool_name[16];
        std::snprintf(pool_name, sizeof pool_name, "%d", m.pooled);
        ok = ::linkat(pool_dir, pool_name, dir, n, 0) == 0;
    } else {
        path.assign(run).append(1, '/').append(name);
        ok = ::mknodat(dir, n, S_IFREG | 0666, 0) == 0 && ::truncate(path.c_str(), m.size) == 0;
    }
    if (ok && m.locked) ok = ::fchmodat(dir, n, 0, 0) == 0;
    if (!ok) fuzz::fail("cannot make " + run + "/" + std::string(name) + ": " + std::strerror(errno));
}

std::string& path_buffer()
{
    static std::string path;   // reserved in LLVMFuzzerInitialize
    return path;
}

// Makes the directory `run` hold what `want` describes; gives each plain
// file its pool file and so its size.
FUZZ_UNTRACED void build(const std::string& run, Entries& want)
{
    Prints& last = prints[last_prints];
    Prints& now = prints[1 - last_prints];
    DIR* d = ::opendir(run.c_str());
    if (d == nullptr) fuzz::fail("cannot read " + run);
    const int fd = ::dirfd(d);
    std::pmr::vector<std::pair<Name, bool>> stale(&run_storage());   // name, is a directory
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        const auto w = want.find(name);
        if (w != want.end()) {
            Prints::Slot& was = last.at(name_hash(name));
            if (was.entry == entry_hash(name, w->second)) {
                was.seen = true;
                continue;
            }
        }
        bool is_dir = e->d_type == DT_DIR;
        struct stat st {};
        if (e->d_type == DT_UNKNOWN)
            is_dir = ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        stale.emplace_back(Name(name, &run_storage()), is_dir);
    }
    for (const auto& [name, is_dir] : stale) {   // the directories are empty: no permissions needed
        if (::unlinkat(fd, name.c_str(), is_dir ? AT_REMOVEDIR : 0) != 0)
            fuzz::fail("cannot remove " + run + "/" + std::string(name) + ": " + std::strerror(errno));
    }
    // The entries kept hold on to their pool files; the new ones take free ones.
    now.clear();
    std::bitset<POOL> taken;
    struct New {
        const Name* name;
        Made* m;
        uint64_t name_print, entry_print;
    };
    std::vector<New> fresh;
    fresh.reserve(want.size());
    for (auto& [name, m] : want) {
        const uint64_t name_print = name_hash(name), entry_print = entry_hash(name, m);
        const Prints::Slot& was = last.at(name_print);
        if (!(was.seen && was.entry == entry_print)) {
            fresh.push_back({&name, &m, name_print, entry_print});
            continue;
        }
        if (m.plain()) {
            fuzz::check(was.pooled >= 0 && !taken.test(static_cast<std::size_t>(was.pooled)), "a pool file held twice");
            m.pooled = was.pooled;
            m.size = pool_size(m.pooled);
            taken.set(static_cast<std::size_t>(m.pooled));
        }
        now.at(name_print) = {name_print, entry_print, m.pooled, false};
    }
    std::size_t free = 0;
    for (const New& f : fresh) {
        if (f.m->plain()) {
            while (taken.test(free)) ++free;
            f.m->pooled = static_cast<int>(free);
            f.m->size = pool_size(f.m->pooled);
            taken.set(free);
        }
        make_entry(fd, run, *f.name, *f.m, path_buffer());
        now.at(f.name_print) = {f.name_print, f.entry_print, f.m->pooled, false};
    }
    ::closedir(d);
    last_prints = 1 - last_prints;
}

// The directory holds what was made and nothing else: listing it and
// opening its files wrote nothing there.
FUZZ_UNTRACED void check_unchanged(const std::string& run, const Entries& made)
{
    DIR* d = ::opendir(run.c_str());
    if (d == nullptr) fuzz::fail("cannot read " + run);
    std::size_t seen = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        ++seen;
        if (made.find(name) == made.end()) fuzz::fail("\"" + std::string(name) + "\" appeared in the listed directory");
    }
    ::closedir(d);
    fuzz::check(seen == made.size(), "an entry of the listed directory was removed");
}

std::string usable_extension(std::string ext)
{
    ext = ext.substr(0, 3);
    for (char c : ext)
        if (c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20) return "SMP";
    return ext;
}

// The entries the input asks for.
FUZZ_UNTRACED Entries plan_entries(FuzzedDataProvider& in, const std::string& run)
{
    Entries made(&run_storage());
    made.reserve(ENTRIES_MAX);
    int entries = 0;
    std::string last_file;   // the last plain file made, where a link into the directory leads
    auto plain_file = [&](const std::string& n) {
        auto it = made.find(std::string_view(n));
        return it != made.end() && !it->second.dir && !it->second.locked && it->second.target.empty();
    };
    while (in.remaining_bytes() > 0 && entries < ENTRIES_MAX) {
        Kind kind = static_cast<Kind>(in.ConsumeIntegralInRange<int>(0, KINDS - 1));
        std::string name = in.ConsumeRandomLengthString(NAME_MAX_BYTES + 8);
        if (kind == MANY_FILES || kind == MANY_DIRS) {
            int count = in.ConsumeIntegralInRange<int>(1, ENTRIES_MAX - entries);
            std::string numbered = name;
            for (int i = 0; i < count; ++i) {
                numbered.resize(name.size());
                numbered += std::to_string(i);
                plan(run, numbered, kind, made);
            }
            entries += count;
            if (kind == MANY_FILES && plain_file(name + "0")) last_file = name + "0";
        } else if (kind == TEMP_NAME) {
            const auto form = static_cast<fuzz::TempForm>(in.ConsumeIntegralInRange<int>(0, 2));
            const auto temp_kind = static_cast<fuzz::TempKind>(in.ConsumeIntegralInRange<int>(0, 4));
            plan_temp(run, name, form, temp_kind, last_file, made);
            ++entries;
        } else {
            plan(run, name, kind, made);
            if (kind == FILE_OK && plain_file(name)) last_file = name;
            ++entries;
        }
    }
    return made;
}

// What the chooser lists of the entries made: names it can show (no link
// that leads nowhere, a name a DOS path can name, no hidden name), as a
// directory when the name has no extension, as a file when it matches the
// file pass's pattern.
struct Rules {
    int mode;
    bool every;                 // a "*" in the extension: every file
    std::string file_pattern;   // "*." and the extension
};

FUZZ_UNTRACED bool shown(std::string_view name, const Made& m)
{
    return !m.link && ref::addressable(name) && name[0] != '.';
}

FUZZ_UNTRACED bool listed_dir(std::string_view name, const Made& m)
{
    return m.dir && shown(name, m) && ref::matches("*.", name);
}

FUZZ_UNTRACED bool listed_file(std::string_view name, const Made& m, const Rules& r)
{
    return !m.dir && r.mode == 1 && shown(name, m) && (r.every || ref::matches(r.file_pattern, name));
}

// The list against the rules: what belongs, the bounds, the order.
FUZZ_UNTRACED void check_list(const FileEntry* list, int count, const Entries& made, const Rules& rules, int drives)
{
    int want_files = 0, want_dirs = 2;   // "." and ".." too
    for (const auto& [name, m] : made) {
        if (listed_dir(name, m)) ++want_dirs;
        if (listed_file(name, m, rules)) ++want_files;
    }
    // The files and directories leave room for every drive.
    const int room = LIST_MAX - drives;
    const int files_fit = std::min(want_files, std::min(190, room));
    const int dirs_fit = std::min(want_dirs, room - files_fit);
    const int drives_fit = drives;

    int files = 0, dirs = 0, drive_entries = 0;
    for (int i = 0; i < count; ++i) {
        const FileEntry& e = list[i];
        if (i > 0 && ref::compare(list[i - 1].name, e.name) > 0)
            fuzz::fail("\"" + list[i - 1].name + "\" listed before \"" + e.name + "\"");
        if (e.kind >= 65) {
            ++drive_entries;
            const char drive[] = {'[', static_cast<char>('A' + e.kind - 65), ':', ']', '\0'};
            fuzz::check(e.name == drive, "drive entry misnamed");
            continue;
        }
        const auto it = made.find(std::string_view(e.name));
        if (e.kind == 0x10) {
            ++dirs;
            const bool dot = e.name == "." || e.name == "..";
            fuzz::check(dot || (it != made.end() && listed_dir(it->first, it->second)),
                        [&] { return "directory \"" + e.name + "\" listed against the rules"; });
        } else {
            ++files;
            fuzz::check(it != made.end() && listed_file(it->first, it->second, rules),
                        [&] { return "file \"" + e.name + "\" listed against the rules"; });
            fuzz::check(e.kind == (it->second.locked ? 0x21 : 0x20),
                        [&] { return "file \"" + e.name + "\" has a wrong attribute"; });
        }
    }
    fuzz::check(files == files_fit,
                [&] { return "files listed: " + std::to_string(files) + ", expected " + std::to_string(files_fit); });
    fuzz::check(dirs == dirs_fit, [&] {
        return "directories listed: " + std::to_string(dirs) + ", expected " + std::to_string(dirs_fit);
    });
    fuzz::check(drive_entries == drives_fit, [&] { return "drive entries listed: " + std::to_string(drive_entries); });
}

// The names shown lead back to the same files and directories.
FUZZ_UNTRACED void check_names_lead_back(const FileEntry* list, int count, const Entries& made,
                                         const std::string& run_dos)
{
    const std::string& outside_file = fuzz::outside_file().native();
    const std::string& outside_content = fuzz::outside_content();
    for (int i = 0; i < count; ++i) {
        const FileEntry& e = list[i];
        if (e.kind >= 65 || e.name == "." || e.name == "..") continue;
        const auto it = made.find(std::string_view(e.name));
        fuzz::check(it != made.end(), [&] { return "\"" + e.name + "\" listed but not made"; });
        const Made& m = it->second;
        if (e.kind == 0x10) {
            int entered = dos::ch_dir(e.name);
            if (m.locked) {
                fuzz::check(entered == -1, [&] { return "entered a directory that cannot be read: " + e.name; });
                dos::FindData inside;
                fuzz::check(dos::find_first(e.name + "\\*.*", inside, dos::FA_DIREC) == -1,
                            [&] { return "searched a directory that cannot be read: " + e.name; });
                fuzz::check(dos::get_cur_dir(0) == run_dos, "a failed change moved the directory");
            } else {
                fuzz::check(entered == 0, [&] { return "cannot enter directory \"" + e.name + "\""; });
                // Now in run_dos + "\\" + the name.
                const std::string now = dos::get_cur_dir(0);
                const bool there = now.size() == run_dos.size() + 1 + e.name.size() && now.starts_with(run_dos) &&
                                   now[run_dos.size()] == '\\' && now.ends_with(e.name);
                fuzz::check(there, [&] { return "entered another directory than \"" + e.name + "\""; });
                fuzz::check(dos::ch_dir("..") == 0 && dos::get_cur_dir(0) == run_dos, "\"..\" does not lead back");
            }
        } else {
            int handle = dos::open(e.name, dos::O_READ);
            if (m.locked) {
                fuzz::check(handle < 0, [&] { return "opened a file without permissions: " + e.name; });
                continue;
            }
            fuzz::check(handle >= 0, [&] { return "cannot open listed file \"" + e.name + "\""; });
            // Its own size, and its bytes: zeros, or the text of the file outside.
            const long size = dos::file_length(handle);
            char bytes[64];
            const long got = dos::read(handle, bytes, sizeof bytes);
            dos::close(handle);
            const std::string_view start(bytes, static_cast<std::size_t>(std::max(got, 0L)));
            bool same;
            if (m.target == outside_file) {
                same = start == std::string_view(outside_content).substr(0, sizeof bytes);
            } else {
                same = start.size() == std::min<std::size_t>(m.file_size(), sizeof bytes) &&
                       std::all_of(start.begin(), start.end(), [](char c) { return c == '\0'; });
            }
            fuzz::check(size == m.file_size() && got >= 0 && same,
                        [&] { return "\"" + e.name + "\" opened another file"; });
        }
    }
}

// The directory each run builds and lists, as a host path and in DOS form.
const std::string& run_dir()
{
    static const std::string dir = (fuzz::scratch() / "run").string();
    return dir;
}

const std::string& run_dir_dos()
{
    static const std::string dos = fuzz::dos_dir(run_dir());
    return dos;
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::drop_root_reading();
    fuzz::machine();
    path_buffer().reserve(run_dir().size() + 1 + NAME_MAX_BYTES);
    make_pool((fuzz::scratch() / "pool").string());
    run_dir_dos();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Rules rules;
    rules.mode = in.ConsumeBool() ? 1 : 0;
    const std::string extension = usable_extension(in.ConsumeRandomLengthString(3));
    rules.every = extension.find('*') != std::string::npos;
    rules.file_pattern = "*." + extension;

    fuzz::fresh_state();
    const std::string& run = run_dir();
    if (::mkdir(run.c_str(), 0777) != 0 && errno != EEXIST) fuzz::fail("cannot make " + run);
    run_storage().release();   // the last run's entries are gone
    Entries planned = plan_entries(in, run);
    build(run, planned);
    const Entries& made = planned;

    const std::string& run_dos = run_dir_dos();
    if (dos::ch_dir("\\" + run_dos) != 0) fuzz::fail("cannot enter the run directory");
    static FileEntry list[LIST_MAX];
    const int drives = dos::set_disk(dos::get_disk());
    const int count = list_directory(list, rules.mode, extension.c_str(), drives);
    fuzz::check(count >= 0, "a readable directory was not listed");
    fuzz::check(count <= LIST_MAX, "the list overran");
    check_list(list, count, made, rules, drives);
    check_names_lead_back(list, count, made, run_dos);
    check_unchanged(run, made);
    fuzz::check_outside();
    return 0;
}
