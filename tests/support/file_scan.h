// What a directory holds and the modes of its files, for tests that check
// that nothing was written where it does not belong.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace file_scan {

inline std::set<std::string> names_in(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

// The permission bits of the entry itself (a link is not followed).
inline unsigned mode_of(const std::filesystem::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Names the editor itself writes: its settings, its temporary files and
// the tests' sample names.
inline bool editors_name(const std::string& name)
{
    return name == "zeb.cfg" || name == "zeb.tmp" || name == "OUT.SMP" || name.rfind(".zeb-", 0) == 0;
}

// What of those a directory holds: for a directory that the rest of the
// machine shares (the root), where other programs may come and go.
inline std::set<std::string> editors_names_in(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    for (const std::string& name : names_in(dir))
        if (editors_name(name)) names.insert(name);
    return names;
}

// A faulty run could leave the editor's files in a directory it must not
// write to; they are taken away again, so that one failure spoils nothing
// else on the machine.
inline void take_back(const std::filesystem::path& dir, const std::set<std::string>& before)
{
    for (const std::string& name : names_in(dir)) {
        std::error_code ec;
        if (editors_name(name) && before.count(name) == 0) std::filesystem::remove(dir / name, ec);
    }
}

// Every entry below `dir` (links not followed) with what a write would
// change: a file's bytes and its modification time, a directory's time.
struct Entry {
    std::string bytes;
    int64_t mtime_ns = 0;
    bool operator==(const Entry&) const = default;
};
inline std::map<std::string, Entry> tree_state(const std::filesystem::path& dir)
{
    std::map<std::string, Entry> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        Entry e;
        e.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        if (S_ISREG(st.st_mode)) {
            std::ifstream in(it->path(), std::ios::binary);
            e.bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        out[it->path().lexically_relative(dir).string()] = e;
    }
    return out;
}

// Gives every entry below `dir`, and `dir`, a modification time long past,
// so that a write now shows in tree_state().
inline void make_old(const std::filesystem::path& dir)
{
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        ::utimensat(AT_FDCWD, it->path().c_str(), old, AT_SYMLINK_NOFOLLOW);
    ::utimensat(AT_FDCWD, dir.c_str(), old, 0);
}

}   // namespace file_scan
