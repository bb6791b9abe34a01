#include "zebfx/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <random>

#include "zebfx/fx_error.h"
#include "zebfx/save_signals.h"

namespace {

constexpr int TEMP_TRIES = 100;   // names tried before a temporary file is given up
constexpr int TEMP_LETTERS = 8;

std::string why(int err) { return std::strerror(err); }

// ------------------------------------------------------------------ reading
// What standard input is read to at most: a raw sample needs no more
// than a header, the longest sample and the byte loading leaves out; a
// sound file is read on to STDIN_SOUND_MOST (16 MiB hold 5.49 seconds of
// any common form, 8 channels of 32 bits at 96 kHz among them), and one
// longer than that counts as its first STDIN_SOUND_MOST bytes (see
// FileBytes::open_ended).
constexpr long RAW_INPUT_MOST = WAV_HEADER_SIZE + 65535 + 1;
constexpr long STDIN_SOUND_MOST = 16L * 1024 * 1024;

struct Source {
    int fd;
    int error = 0;   // errno of a failed read
};

long read_at(void* context, long pos, uint8_t* into, long count)
{
    Source& s = *static_cast<Source*>(context);
    for (;;) {
        const ssize_t got = ::pread(s.fd, into, static_cast<size_t>(count), static_cast<off_t>(pos));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) s.error = errno;
        return static_cast<long>(got);
    }
}

// Appends standard input's bytes to `bytes` until it holds `most` or the
// input ends; true when it ended.
bool read_stdin(std::vector<uint8_t>& bytes, long most)
{
    std::size_t held = bytes.size();
    const std::size_t limit = static_cast<std::size_t>(most);
    while (held < limit) {
        // The memory grows with what comes, not to the bound at once.
        if (held == bytes.size()) bytes.resize(std::min(limit, std::max<std::size_t>(2 * held, 64 * 1024)));
        const ssize_t got = ::read(STDIN_FILENO, bytes.data() + held, bytes.size() - held);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) file_error("error opening standard input: " + why(errno));
        if (got == 0) {
            bytes.resize(held);
            return true;
        }
        held += static_cast<std::size_t>(got);
    }
    return false;
}

// Standard input as a file: read as far as what it holds needs.
FileBytes stdin_file()
{
    FileBytes file;
    try {
        bool ended = read_stdin(file.held, RAW_INPUT_MOST);
        if (!ended && container_signature(file.held.data(), std::min<std::size_t>(file.held.size(), SIGNATURE_BYTES)))
            ended = read_stdin(file.held, STDIN_SOUND_MOST);
        file.open_ended =
            !ended && container_signature(file.held.data(), std::min<std::size_t>(file.held.size(), SIGNATURE_BYTES));
    } catch (const std::bad_alloc&) {
        file_error(std::string("error opening standard input: ") + NO_MEMORY_REASON);
    }
    file.size = static_cast<long>(file.held.size());
    return file;
}

SampleRead taken(SampleRead read, const std::string& name, int read_error)
{
    if (read.outcome == SampleRead::undecodable) file_error("error opening " + name + ": " + read.reason);
    if (read.outcome == SampleRead::unreadable)
        file_error("error opening " + name + ": " + (read_error ? why(read_error) : "it cannot be read"));
    return read;
}

// ------------------------------------------------------------------ writing
std::string parent_of(const std::string& path)
{
    const std::size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

// No write right for this user, or none for its owner (also for root).
bool read_only(const std::string& path, mode_t mode)
{
    return (mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// The mode of a new file: 0666 less the umask (zebfx has one thread).
mode_t new_file_mode()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS; }

bool sync_directory(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;   // a directory this user cannot open is no failure
    const bool ok = synced(fd);
    ::close(fd);
    return ok;
}

// A hidden name of its own beside `name`, made here and now (never an old
// file, never through a link), mode 0600; the descriptor, or -1 with errno.
int create_temp(const std::string& dir, std::string& temp)
{
    std::random_device device;
    std::mt19937_64 names(static_cast<uint64_t>(::getpid()) ^ static_cast<uint64_t>(std::time(nullptr)) << 20 ^
                          static_cast<uint64_t>(device()) << 32);
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int tries = 0; tries < TEMP_TRIES; ++tries) {
        std::string leaf = ".zeb-";
        for (int i = 0; i < TEMP_LETTERS; ++i) leaf += letters[names() % (sizeof letters - 1)];
        temp = (dir == "/" ? dir : dir + "/") + leaf + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool write_all(int fd, const std::vector<uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The rights of the file replaced (no set-id bit), its owner and group
// where this user may give them; a group that cannot be kept gets no more
// than everyone else.
bool take_mode(int fd, const struct stat* old)
{
    mode_t mode = new_file_mode();
    if (old != nullptr) {
        mode = old->st_mode & 0777;
        struct stat st {};
        if (::fstat(fd, &st) != 0) return false;
        if (st.st_uid != old->st_uid || st.st_gid != old->st_gid) {
            if (::fchown(fd, old->st_uid, old->st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0)
                mode = (mode & ~static_cast<mode_t>(070)) | ((mode & 07) << 3);
        }
    }
    return ::fchmod(fd, mode) == 0;
}

void write_stdout(const std::vector<uint8_t>& bytes)
{
    if (!write_all(STDOUT_FILENO, bytes)) file_error("cannot write standard output: " + why(errno));
}

[[noreturn]] void save_failed(const std::string& name, const std::string& what)
{
    file_error("cannot save " + name + ": " + what);
}

}   // namespace

std::string extension_of(const std::string& name)
{
    const std::size_t slash = name.find_last_of('/');
    const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::size_t dot = leaf.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return "";
    std::string ext = leaf.substr(dot + 1, 3);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

SampleRead read_input(const std::string& name, ReadRules::Taking taking, long length)
{
    if (name == "-") {
        FileBytes file = stdin_file();
        return taken(read_sample_bytes(file, read_rules(taking, length, "")), "standard input", 0);
    }
    if (name.empty()) file_error("error opening a file of no name: an empty name names no file");
    // Non-blocking while opening: a pipe would otherwise wait for a partner.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) file_error("error opening " + name + ": " + why(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string what = S_ISDIR(st.st_mode) ? why(EISDIR)
                                 : st.st_mode != 0   ? "not a regular file"
                                                     : why(errno);
        ::close(fd);
        file_error("error opening " + name + ": " + what);
    }
    // Blocking again: O_NONBLOCK was its only status flag.
    ::fcntl(fd, F_SETFL, 0);
    Source source{fd};
    FileBytes file;
    file.size = static_cast<long>(st.st_size);
    file.read_at = read_at;
    file.context = &source;
    SampleRead read = read_sample_bytes(file, read_rules(taking, length, extension_of(name).c_str()));
    ::close(fd);
    return taken(std::move(read), name, source.error);
}

void write_output(const std::string& name, const std::vector<uint8_t>& bytes)
{
    if (name == "-") return write_stdout(bytes);

    // What stands under the name, as the editor's search sees it (through a link).
    struct stat seen {};
    if (::stat(name.c_str(), &seen) == 0) {
        if (S_ISDIR(seen.st_mode)) save_failed(name, "it is a directory");
        if (S_ISREG(seen.st_mode) && read_only(name, seen.st_mode)) save_failed(name, "the file is read-only");
    }

    const std::string dir = parent_of(name);
    std::string temp;
    SaveSignals signals;   // a signal from here on leaves no temporary file behind
    const int fd = create_temp(dir, temp);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) save_failed(name, "directory not found");
        save_failed(name, "cannot create the file: " + why(errno));
    }
    signals.watch(temp);
    auto give_up = [&](const std::string& what) {
        ::unlink(temp.c_str());
        save_failed(name, what);
    };

    // The name itself: a regular file is replaced (keeping its rights), a
    // link is replaced by the file, a device, pipe or socket is not.
    struct stat old {};
    const bool there = ::lstat(name.c_str(), &old) == 0;
    if (there && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode) && !S_ISLNK(old.st_mode)) {
        ::close(fd);
        give_up("it is no regular file");
    }
    const bool replacing = there && S_ISREG(old.st_mode);
    if (replacing && read_only(name, old.st_mode)) {
        ::close(fd);
        give_up("the file is read-only");
    }

    errno = 0;
    bool ok = write_all(fd, bytes) && take_mode(fd, replacing ? &old : nullptr) && synced(fd);
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) give_up("cannot write the file" + (err ? ": " + why(err) : std::string()));
    signals.hold();   // renamed, or removed: never half of each
    if (::rename(temp.c_str(), name.c_str()) != 0) give_up("cannot replace the file: " + why(errno));
    signals.forget();
    if (!sync_directory(dir)) save_failed(name, "cannot replace the file: " + why(errno));
}
