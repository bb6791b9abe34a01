// Directory search (find first / find next) over host directories.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "machine/dos/dos_files.h"
#include "machine/dos/wildcard.h"

namespace {

// A name that a DOS path cannot name again: a backslash would split it, a
// leading "X:" would be read as a drive. Listing it would lead the program
// to another file than the one it chose.
bool addressable(const std::string& name)
{
    if (name.find('\\') != std::string::npos) return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    return true;
}

constexpr std::size_t MAX_LISTINGS = 8;   // directories whose listing is kept for find_next

}  // namespace

std::shared_ptr<const DosFiles::Listing> DosFiles::list(const std::string& host_dir, bool root)
{
    DIR* dir = ::opendir(host_dir.c_str());
    if (dir == nullptr) return nullptr;
    auto out = std::make_shared<Listing>();
    std::string prefix = host_dir == "/" ? "/" : host_dir + "/";
    while (dirent* d = ::readdir(dir)) {
        std::string name = d->d_name;
        if (name == "." || name == ".." || !addressable(name)) continue;
        std::string full = prefix + name;
        struct stat st {};
        if (::stat(full.c_str(), &st) != 0) continue;    // a dangling link
        uint8_t attrib;
        uint32_t size = 0;
        if (S_ISDIR(st.st_mode)) {
            attrib = dos::FA_DIREC;
        } else if (S_ISREG(st.st_mode)) {
            attrib = dos::FA_ARCH;
            if (read_only(full, st.st_mode)) attrib |= dos::FA_RDONLY;
            size = st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
        } else {
            continue;                                    // sockets, devices, pipes
        }
        if (name[0] == '.') attrib |= dos::FA_HIDDEN;
        out->push_back({name, attrib, size});
    }
    ::closedir(dir);
    std::sort(out->begin(), out->end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    if (!root) {
        out->insert(out->begin(), {"..", dos::FA_DIREC, 0});
        out->insert(out->begin(), {".", dos::FA_DIREC, 0});
    }
    return out;
}

int DosFiles::find_first(const std::string& pattern, dos::FindData& found, int attrib)
{
    found = dos::FindData{};
    if (pattern.find('\0') != std::string::npos) return -1;
    // Split into the directory and the name pattern after its last separator.
    std::size_t cut = pattern.find_last_of("\\/");
    std::size_t drive_end = pattern.size() >= 2 && pattern[1] == ':' ? 2 : 0;
    std::string dir_part, name_part;
    if (cut == std::string::npos || cut < drive_end) {
        dir_part = pattern.substr(0, drive_end) + ".";
        name_part = pattern.substr(drive_end);
    } else {
        dir_part = pattern.substr(0, cut + 1);
        name_part = pattern.substr(cut + 1);
    }
    Path p;
    if (!resolve(dir_part, p) || name_part.empty()) return -1;
    std::string host = host_of(p);
    auto listing = list(host, p.parts.empty());
    if (!listing) return -1;
    if (listings_.size() >= MAX_LISTINGS) listings_.clear();
    listings_[host] = listing;
    found.dir_ = host;
    found.pattern_ = name_part;
    found.mask_ = attrib;
    found.next_ = 0;
    return next_match(found);
}

int DosFiles::find_next(dos::FindData& found)
{
    if (found.dir_.empty()) return -1;
    return next_match(found);
}

int DosFiles::next_match(dos::FindData& found)
{
    auto it = listings_.find(found.dir_);
    std::shared_ptr<const Listing> listing;
    if (it != listings_.end()) {
        listing = it->second;
    } else {
        listing = list(found.dir_, found.dir_ == "/");
        if (!listing) return -1;
        listings_[found.dir_] = listing;
    }
    // Normal files always match; directories, hidden and system entries
    // only when the mask asks for them.
    const uint8_t special = dos::FA_DIREC | dos::FA_HIDDEN | dos::FA_SYSTEM;
    while (found.next_ < listing->size()) {
        const Entry& e = (*listing)[found.next_++];
        if ((e.attrib & special & ~found.mask_) != 0) continue;
        if (!dos_wildcard_match(found.pattern_, e.name)) continue;
        found.name = e.name;
        found.attrib = e.attrib;
        found.size = e.size;
        return 0;
    }
    return -1;
}
