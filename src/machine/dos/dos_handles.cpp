// File handles over host files: open, create a temporary file, read,
// write, length, close, rename, remove. Only regular files are opened, so
// that a name that leads to a device or a pipe can neither block the
// program nor be written into, and a file is never written through a link
// that stands under its name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>
#include <random>

#include "machine/dos/dos_files.h"

namespace {
constexpr int FIRST_HANDLE = 5;             // 0 to 4 belong to the standard devices
constexpr int TEMP_TRIES = 100;             // names tried before create_temp gives up
constexpr int TEMP_LETTERS = 8;             // random letters in a temporary name
constexpr std::size_t FILE_BUFFER = 4096;   // bytes a file handle reads or writes at once

// The process's umask, read without setting it: another thread creating a
// file meanwhile would otherwise get the wrong mode.
mode_t current_umask()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Umask:") {
            unsigned value = 0;
            if (status >> std::oct >> value) return static_cast<mode_t>(value & 0777);
            break;
        }
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

std::string parent_of(const std::string& host)
{
    std::size_t cut = host.find_last_of('/');
    return cut == 0 || cut == std::string::npos ? "/" : host.substr(0, cut);
}

// Puts a rename in `dir` on the disk. A file system that cannot sync a
// directory (or a directory this user cannot open) is no failure; an I/O
// error is.
bool sync_directory(const std::string& dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
}

bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS; }

std::pair<uint64_t, uint64_t> file_id(const struct stat& st)
{
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}
}   // namespace

DosFiles::~DosFiles()
{
    for (auto& f : files_)
        if (f.file) std::fclose(f.file);
}

void DosFiles::start_files()
{
    new_file_mode_ = 0666 & ~current_umask();
    uint64_t seed = static_cast<uint64_t>(::getpid()) ^ static_cast<uint64_t>(std::time(nullptr)) << 20;
    try {
        std::random_device device;
        seed ^= static_cast<uint64_t>(device()) << 32 | device();
    } catch (const std::exception&) {
        // the process and the time alone still differ between two editors
    }
    temp_names_.seed(seed);
}

int DosFiles::fail(int code)
{
    last_error_ = code;
    return -1;
}

int DosFiles::fail_errno(int err, const std::string& host)
{
    switch (err) {
    case ENOENT: {
        struct stat st {};
        bool dir_there = ::stat(parent_of(host).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        return fail(dir_there ? dos::ERR_FILE_NOT_FOUND : dos::ERR_PATH_NOT_FOUND);
    }
    case ENOTDIR:
    case ENAMETOOLONG: return fail(dos::ERR_PATH_NOT_FOUND);
    case EMFILE:
    case ENFILE: return fail(dos::ERR_TOO_MANY_FILES);
    case EEXIST: return fail(dos::ERR_FILE_EXISTS);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case ELOOP:
    case ENOTEMPTY: return fail(dos::ERR_ACCESS_DENIED);
    default: return fail(dos::ERR_FAILURE);
    }
}

bool DosFiles::read_only(int dir_fd, const char* host, mode_t mode)
{
    return (mode & S_IWUSR) == 0 || ::faccessat(dir_fd, host, W_OK, 0) != 0;
}

DosFiles::OpenFile* DosFiles::handle(int h)
{
    std::size_t i = static_cast<std::size_t>(h - FIRST_HANDLE);
    if (h < FIRST_HANDLE || i >= files_.size() || files_[i].file == nullptr) return nullptr;
    return &files_[i];
}

int DosFiles::add_handle(std::FILE* file, bool writing)
{
    std::size_t slot = 0;
    while (slot < files_.size() && files_[slot].file != nullptr) ++slot;
    if (slot == files_.size()) files_.emplace_back();
    OpenFile& f = files_[slot];
    // The slot's buffer serves each file opened in it: no buffer to make
    // (and no size to ask the file system for) at every open.
    if (!f.buffer) f.buffer = std::make_unique<char[]>(FILE_BUFFER);
    std::setvbuf(file, f.buffer.get(), _IOFBF, FILE_BUFFER);
    f.file = file;
    f.writing = writing;
    return static_cast<int>(slot) + FIRST_HANDLE;
}

int DosFiles::open(const std::string& path, int mode)
{
    if (mode != dos::O_READ && mode != dos::O_WRITE) return fail(dos::ERR_FAILURE);
    Path p;
    if (!resolve(path, p)) return -1;
    if (p.root()) return fail(dos::ERR_ACCESS_DENIED);   // the root is no file
    const std::string& host = p.host;
    bool writing = mode == dos::O_WRITE;
    struct stat st {};
    if (writing && ::lstat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail(dos::ERR_ACCESS_DENIED);
    // Non-blocking while opening: a pipe would otherwise wait for a partner.
    int flags = (writing ? O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(host.c_str(), flags, 0666);
    if (fd < 0) return fail_errno(errno, host);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(dos::ERR_ACCESS_DENIED);
    }
    // Blocking again: O_NONBLOCK was its only status flag.
    ::fcntl(fd, F_SETFL, 0);
    std::FILE* file = ::fdopen(fd, writing ? "wb" : "rb");
    if (file == nullptr) {
        ::close(fd);
        return fail(dos::ERR_FAILURE);
    }
    return add_handle(file, writing);
}

int DosFiles::create_temp(std::string& path)
{
    Path p;
    if (!resolve(path.empty() ? "." : path, p)) return -1;
    const std::string& dir = p.host;
    std::string prefix = dir == "/" ? dir : dir + "/";
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int tries = 0; tries < TEMP_TRIES; ++tries) {
        // A dot-name: the chooser never lists it.
        std::string name = ".zeb-";
        for (int i = 0; i < TEMP_LETTERS; ++i) name += letters[temp_names_() % (sizeof letters - 1)];
        name += ".tmp";
        std::string host = prefix + name;
        // Made here and now, or not at all: never an old file of that name,
        // never a file that a link of that name points to.
        int fd;
        {
            std::lock_guard<std::mutex> lock(unfinished_mutex_);
            fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) unfinished_.insert(host);
        }
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno == ENOENT ? fail(dos::ERR_PATH_NOT_FOUND) : fail_errno(errno, host);
        struct stat st {};
        std::FILE* file = ::fstat(fd, &st) == 0 ? ::fdopen(fd, "wb") : nullptr;
        if (file == nullptr) {
            ::close(fd);
            forget_unfinished(host, true);
            return fail(dos::ERR_FAILURE);
        }
        temps_.insert(file_id(st));
        char last = path.empty() ? '\\' : path.back();
        if (last != '\\' && last != '/' && last != ':') path += '\\';
        path += name;
        return add_handle(file, true);
    }
    return fail(dos::ERR_FILE_EXISTS);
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

long DosFiles::seek(int h, long offset, int whence)
{
    OpenFile* f = handle(h);
    if (f == nullptr) return -1;
    const int from = whence == dos::SEEK_FROM_START  ? SEEK_SET
                     : whence == dos::SEEK_FROM_HERE ? SEEK_CUR
                     : whence == dos::SEEK_FROM_END  ? SEEK_END
                                                     : -1;
    if (from < 0) return -1;
    // Already there: the stream's buffer is kept.
    if (from == SEEK_SET && !f->writing && ::ftello(f->file) == offset) return offset;
    if (::fseeko(f->file, static_cast<off_t>(offset), from) != 0) return -1;
    return static_cast<long>(::ftello(f->file));
}

int DosFiles::close(int h)
{
    OpenFile* f = handle(h);
    if (f == nullptr) return -1;
    bool ok = true;
    if (f->writing) {
        // The data must have reached the disk before a save counts as done
        // (a later rename puts the file in place of the old one).
        ok = std::fflush(f->file) == 0 && !std::ferror(f->file) && synced(::fileno(f->file));
    }
    if (std::fclose(f->file) != 0) ok = false;
    f->file = nullptr;
    return ok ? 0 : -1;
}

bool DosFiles::take_mode(const std::string& host, const struct stat* old)
{
    int fd = ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    mode_t mode = new_file_mode_;
    if (ok && old != nullptr) {
        // The rights alone: no set-id bit is handed on to new content.
        mode = old->st_mode & 0777;
        if (st.st_uid != old->st_uid || st.st_gid != old->st_gid) {
            // Owner and group where this user may give them; a group that
            // cannot be kept gets no more than everyone else.
            if (::fchown(fd, old->st_uid, old->st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0)
                mode = (mode & ~static_cast<mode_t>(070)) | ((mode & 07) << 3);
        }
    }
    ok = ok && ::fchmod(fd, mode) == 0 && synced(fd);
    ::close(fd);
    return ok;
}

int DosFiles::rename(const std::string& from, const std::string& to)
{
    Path a, b;
    if (!resolve(from, a) || !resolve(to, b)) return -1;
    if (a.root() || b.root()) return fail(dos::ERR_ACCESS_DENIED);
    const std::string &src = a.host, &dst = b.host;
    struct stat moving {
    }, old{};
    if (::lstat(src.c_str(), &moving) != 0) return fail_errno(errno, src);
    bool there = ::lstat(dst.c_str(), &old) == 0;
    // A device, pipe or socket under the name is not replaced either.
    if (there && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode) && !S_ISLNK(old.st_mode))
        return fail(dos::ERR_ACCESS_DENIED);
    bool replacing = there && S_ISREG(old.st_mode) && file_id(old) != file_id(moving);
    if (replacing && read_only(AT_FDCWD, dst.c_str(), old.st_mode)) return fail(dos::ERR_ACCESS_DENIED);
    // The new file is given its mode before it takes the old one's place,
    // so that it never stands there with other rights.
    bool temp = S_ISREG(moving.st_mode) && temps_.count(file_id(moving)) != 0;
    bool moded = S_ISREG(moving.st_mode) && (replacing || temp);
    if (moded && !take_mode(src, replacing ? &old : nullptr)) {
        ::chmod(src.c_str(), moving.st_mode & 07777);
        return fail(dos::ERR_ACCESS_DENIED);
    }
    // The host rename puts the new file in place of an old one in one step.
    if (::rename(src.c_str(), dst.c_str()) != 0) {
        int err = errno;
        if (moded) ::chmod(src.c_str(), moving.st_mode & 07777);
        return fail_errno(err, src);
    }
    temps_.erase(file_id(moving));
    forget_unfinished(src, false);
    bool durable =
        sync_directory(parent_of(dst)) && (parent_of(src) == parent_of(dst) || sync_directory(parent_of(src)));
    return durable ? 0 : fail(dos::ERR_FAILURE);
}

int DosFiles::remove(const std::string& path)
{
    Path p;
    if (!resolve(path, p)) return -1;
    if (p.root()) return fail(dos::ERR_ACCESS_DENIED);
    const std::string& host = p.host;
    struct stat st {};
    bool known = ::lstat(host.c_str(), &st) == 0;
    {
        std::lock_guard<std::mutex> lock(unfinished_mutex_);
        if (::unlink(host.c_str()) != 0) return fail_errno(errno, host);
        unfinished_.erase(host);
    }
    if (known) temps_.erase(file_id(st));
    return 0;
}

void DosFiles::forget_unfinished(const std::string& host, bool remove)
{
    std::lock_guard<std::mutex> lock(unfinished_mutex_);
    if (remove) ::unlink(host.c_str());
    unfinished_.erase(host);
}

void DosFiles::remove_unfinished()
{
    std::lock_guard<std::mutex> lock(unfinished_mutex_);
    for (const std::string& host : unfinished_) ::unlink(host.c_str());
    unfinished_.clear();
}
