// What a directory holds and the modes of its files, for tests that check
// that nothing was written where it does not belong.
#pragma once
#include <sys/stat.h>

#include <filesystem>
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

}   // namespace file_scan
