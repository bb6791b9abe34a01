// File handles over host files: open, read, write, length, close, rename,
// remove. Only regular files are opened, so that a name that leads to a
// device or a pipe can neither block the program nor be written into.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "machine/dos/dos_files.h"

namespace {
constexpr int FIRST_HANDLE = 5;   // 0 to 4 belong to the standard devices
}

DosFiles::~DosFiles()
{
    for (auto& f : files_)
        if (f.file) std::fclose(f.file);
}

DosFiles::OpenFile* DosFiles::handle(int h)
{
    std::size_t i = static_cast<std::size_t>(h - FIRST_HANDLE);
    if (h < FIRST_HANDLE || i >= files_.size() || files_[i].file == nullptr) return nullptr;
    return &files_[i];
}

int DosFiles::open(const std::string& path, int mode)
{
    if (mode != dos::O_READ && mode != dos::O_WRITE) return -1;
    Path p;
    if (!resolve(path, p) || p.parts.empty()) return -1;
    std::string host = host_of(p);
    bool writing = mode == dos::O_WRITE;
    struct stat st {};
    if (writing && ::stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -1;
    // Non-blocking while opening: a pipe would otherwise wait for a partner.
    int flags = (writing ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(host.c_str(), flags, 0666);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, writing ? "wb" : "rb");
    if (file == nullptr) {
        ::close(fd);
        return -1;
    }
    std::size_t slot = 0;
    while (slot < files_.size() && files_[slot].file != nullptr) ++slot;
    if (slot == files_.size()) files_.emplace_back();
    files_[slot] = {file, writing};
    return static_cast<int>(slot) + FIRST_HANDLE;
}

long DosFiles::read(int h, void* buffer, long count)
{
    OpenFile* f = handle(h);
    if (f == nullptr || f->writing || count < 0 || (buffer == nullptr && count > 0)) return -1;
    std::size_t n = std::fread(buffer, 1, static_cast<std::size_t>(count), f->file);
    if (n == 0 && std::ferror(f->file)) return -1;
    return static_cast<long>(n);
}

long DosFiles::write(int h, const void* buffer, long count)
{
    OpenFile* f = handle(h);
    if (f == nullptr || !f->writing || count < 0 || (buffer == nullptr && count > 0)) return -1;
    std::size_t n = std::fwrite(buffer, 1, static_cast<std::size_t>(count), f->file);
    if (n == 0 && count > 0) return -1;
    return static_cast<long>(n);
}

int DosFiles::get_byte(int h)
{
    OpenFile* f = handle(h);
    if (f == nullptr || f->writing) return -1;
    int c = std::fgetc(f->file);
    return c == EOF ? -1 : c;
}

long DosFiles::file_length(int h)
{
    OpenFile* f = handle(h);
    if (f == nullptr) return -1;
    if (f->writing && std::fflush(f->file) != 0) return -1;
    struct stat st {};
    if (::fstat(::fileno(f->file), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

int DosFiles::close(int h)
{
    OpenFile* f = handle(h);
    if (f == nullptr) return -1;
    bool ok = true;
    if (f->writing) {
        // The data must have reached the disk before a save counts as done
        // (a later rename puts the file in place of the old one).
        ok = std::fflush(f->file) == 0 && !std::ferror(f->file);
        if (ok && ::fsync(::fileno(f->file)) != 0 && errno != EINVAL && errno != EROFS) ok = false;
    }
    if (std::fclose(f->file) != 0) ok = false;
    f->file = nullptr;
    return ok ? 0 : -1;
}

int DosFiles::rename(const std::string& from, const std::string& to)
{
    Path a, b;
    if (!resolve(from, a) || !resolve(to, b) || a.parts.empty() || b.parts.empty()) return -1;
    // The host rename puts the new file in place of an old one in one step.
    return ::rename(host_of(a).c_str(), host_of(b).c_str()) == 0 ? 0 : -1;
}

int DosFiles::remove(const std::string& path)
{
    Path p;
    if (!resolve(path, p) || p.parts.empty()) return -1;
    return ::unlink(host_of(p).c_str()) == 0 ? 0 : -1;
}
