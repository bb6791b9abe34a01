// Directory search (find first / find next) over host directories.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "machine/dos/dos_files.h"
#include "machine/dos/dos_names.h"
#include "machine/dos/wildcard.h"

// The names a search goes through, all in one buffer, each ended by a NUL.
struct DosFiles::Listing {
    struct Name {
        uint64_t head;   // its first eight bytes as one number, zeros past its end
        std::size_t at, size;
    };
    std::string text;
    std::vector<Name> names;   // "." and ".." first where they match, the rest in byte order
    DIR* dir = nullptr;        // where they were read, open while the search lasts

    Listing() = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing()
    {
        if (dir != nullptr) ::closedir(dir);
    }
    void add(const std::string& name)
    {
        unsigned char first[8] = {};
        std::memcpy(first, name.data(), std::min(name.size(), sizeof first));
        uint64_t head = 0;
        for (unsigned char b : first) head = head << 8 | b;
        names.push_back({head, text.size(), name.size()});
        text.append(name).push_back('\0');
    }
    std::string_view view(const Name& n) const { return std::string_view(text.data() + n.at, n.size); }
    const char* c_str(const Name& n) const { return text.data() + n.at; }
};

std::shared_ptr<const DosFiles::Listing> DosFiles::list(const std::string& host_dir, bool root,
                                                        const std::string& pattern)
{
    DIR* dir = ::opendir(host_dir.c_str());
    if (dir == nullptr) return nullptr;
    auto out = std::make_shared<Listing>();
    out->dir = dir;
    if (!root) {
        for (const char* dot : {".", ".."})
            if (dos_wildcard_match(pattern, dot)) out->add(dot);
    }
    const std::size_t dots = out->names.size();
    std::string name;   // one buffer for every name read; only matches are kept
    while (const dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        name = d->d_name;
        // A name that a DOS path cannot name again is left out: the program
        // would reach another file through it than the one it chose.
        if (dos_name(name, true) == DosName::fine && dos_wildcard_match(pattern, name)) out->add(name);
    }
    // Most names differ in their first eight bytes, compared as one number;
    // only the others are compared whole.
    const Listing& l = *out;
    std::sort(out->names.begin() + static_cast<std::ptrdiff_t>(dots), out->names.end(),
              [&l](const Listing::Name& a, const Listing::Name& b) {
                  return a.head != b.head ? a.head < b.head : l.view(a) < l.view(b);
              });
    return out;
}

// What a listed name is now: DOS reads the directory as the search goes,
// so a search that stops at its first match looks at nothing more. The
// name is looked up in the directory the search reads, not through the
// whole path again.
bool DosFiles::look_at(const Listing& listing, const char* name, Entry& e)
{
    e = {dos::FA_DIREC, 0};
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return true;
    const int dir = ::dirfd(listing.dir);
    struct stat st {};
    if (::fstatat(dir, name, &st, 0) != 0) return false;   // gone, or a dangling link
    if (S_ISREG(st.st_mode)) {
        e.attrib = dos::FA_ARCH;
        if (read_only(dir, name, st.st_mode)) e.attrib |= dos::FA_RDONLY;
        e.size = st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
    } else if (!S_ISDIR(st.st_mode)) {
        return false;   // sockets, devices, pipes
    }
    if (name[0] == '.') e.attrib |= dos::FA_HIDDEN;
    return true;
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
    auto listing = list(p.host, p.root(), name_part);
    if (!listing) return -1;
    found.search.listing_ = listing;
    found.search.mask_ = attrib;
    return next_match(found);
}

int DosFiles::find_next(dos::FindData& found) { return next_match(found); }

int DosFiles::next_match(dos::FindData& found)
{
    const auto* listing = static_cast<const Listing*>(found.search.listing_.get());
    if (listing == nullptr) return -1;
    // Normal files always match; directories, hidden and system entries
    // only when the mask asks for them. The names all match the pattern.
    const uint8_t special = dos::FA_DIREC | dos::FA_HIDDEN | dos::FA_SYSTEM;
    while (found.search.next_ < listing->names.size()) {
        const Listing::Name& name = listing->names[found.search.next_++];
        Entry e;
        if (!look_at(*listing, listing->c_str(name), e)) continue;
        if ((e.attrib & special & ~found.search.mask_) != 0) continue;
        found.name = listing->view(name);
        found.attrib = e.attrib;
        found.size = e.size;
        return 0;
    }
    return -1;
}
