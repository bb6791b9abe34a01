/*
 * Puts a block of bytes under its final name only once it is wholly written, and notes that name
 * for the next start. keep() makes the directory, fills and syncs a temporary file, renames it to
 * a free name, syncs the directory and appends to the list; the constructor reads the list back
 * into earlier_ through take_list(). From its creation until the rename or a failure, the
 * temporary file's path stands in unfinished_, guarded by mutex_, so that remove_unfinished() can
 * delete it from another thread.
 */
#include "machine/desktop/kept_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {
constexpr int TEMP_TRIES = 100;
constexpr int NAME_TRIES = 100;
constexpr std::size_t STEM_CHARS = 64;   // of the program's name, in the file's
constexpr long LIST_BYTES = 1 << 16;     // of the list read at start: a name a line
constexpr std::size_t LEAF_CHARS = 255;

std::string reason(int err) { return std::strerror(err); }

// EINVAL and EROFS say that this kind of file has no sync to offer, so they count as done.
bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS; }

// A new name is an entry in the directory, which syncing the file itself does not cover.
bool sync_directory(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = synced(fd);
    ::close(fd);
    return ok;
}

bool write_all(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // result of zero fails, or the loop could run for ever.
        const ssize_t put = ::write(fd, p, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// The directory and the ones above it that are missing, private to this
// user as a state directory is; true when it stands as a directory.
bool make_directory(const std::string& dir, std::string& why)
{
    for (std::size_t at = 1; at <= dir.size(); ++at) {
        // Stops before each slash and at the end: "/a/b" makes "/a", then "/a/b". Starting at 1
        // keeps the leading slash from giving an empty part.
        if (at < dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = "cannot make " + part + ": " + reason(errno);
            return false;
        }
    }
    // mkdir also says EEXIST for a plain file, so what stands there is looked at once more.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = dir + " is no directory";
        return false;
    }
    return true;
}

char safe(char c)
{
    // A slash becomes "_", so a name cannot lead out of the directory; a character of several
    // bytes becomes as many underscores.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                    c == '-' || c == '.' || c == '_';
    return ok ? c : '_';
}

// A name the list may hold: one of ours, a plain file name.
bool listed_name(const std::string& leaf)
{
    // With no leading dot and no slash, a line of the list can name neither a temporary file nor
    // anything outside dir_.
    if (leaf.empty() || leaf.size() > LEAF_CHARS || leaf[0] == '.') return false;
    for (char c : leaf)
        if (safe(c) != c) return false;
    return true;
}
}   // namespace

// Trailing slashes go, though "/" alone stays, so that paths are joined with one known slash,
// which keep() cuts off again for the list.
KeptFiles::KeptFiles(std::string dir) : dir_(std::move(dir))
{
    while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
    if (!dir_.empty()) take_list();
}

std::string KeptFiles::file_name(const std::string& name, std::time_t when, int n)
{
    const std::size_t dot = name.find_last_of('.');
    // A dot at either end starts no extension: ".rc" is all stem, and comes out as "_rc". "a
    // b.tar.gz" splits at its last dot into "a b.tar" and ".gz", which with n = 2 gives
    // "a_b.tar-", the time, then "-2.gz".
    const bool has_ext = dot != std::string::npos && dot > 0 && dot + 1 < name.size();
    std::string stem = name.substr(0, has_ext ? dot : name.size()).substr(0, STEM_CHARS);
    // The dot and at most four characters: ".jpeg" stays whole, ".sample" becomes ".samp".
    std::string ext = has_ext ? name.substr(dot, 5) : "";
    for (char& c : stem) c = safe(c);
    for (std::size_t i = 1; i < ext.size(); ++i) ext[i] = ext[i] == '.' ? '_' : safe(ext[i]);
    if (stem.empty()) stem = "sample";
    // listed_name() refuses a leading dot, so a file named with one would not be told of at the
    // next start.
    if (stem[0] == '.') stem[0] = '_';
    std::tm local{};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    std::string out = stem + "-" + stamp;
    if (n > 1) out += "-" + std::to_string(n);
    return out + ext;
}

std::string KeptFiles::keep(const std::string& name, const std::vector<uint8_t>& bytes, std::string& why)
{
    return keep(name, bytes, why, std::time(nullptr));
}

std::string KeptFiles::keep(const std::string& name, const std::vector<uint8_t>& bytes, std::string& why,
                            std::time_t when)
{
    if (dir_.empty()) {
        why = "no directory to keep it in";
        return "";
    }
    if (!make_directory(dir_, why)) return "";

    // The temporary file: made here and now, never an old file, never through a link.
    std::mt19937_64 letters(static_cast<uint64_t>(::getpid()) << 32 ^ static_cast<uint64_t>(when) ^
                            std::random_device{}());
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string temp;
    int fd = -1;
    for (int tries = 0; tries < TEMP_TRIES && fd < 0; ++tries) {
        temp = dir_ + "/.zeb-";
        for (int i = 0; i < 8; ++i) temp += alphabet[letters() % (sizeof alphabet - 1)];
        temp += ".tmp";
        // The file is created and noted under one lock, so remove_unfinished() comes either before
        // it exists or when its path is known.
        std::lock_guard<std::mutex> lock(mutex_);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // EEXIST means the letters were in use, and others are tried; any other error would only
        // come again.
        if (fd >= 0)
            unfinished_ = temp;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0) {
        why = "cannot create a file in " + dir_ + ": " + reason(errno);
        return "";
    }
    // Locks mutex_ itself, which cannot be locked twice by one thread, so call it only where no
    // lock is held.
    auto give_up = [&](const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex_);
        ::unlink(temp.c_str());
        unfinished_.clear();
        why = what;
        return std::string();
    };
    bool ok = write_all(fd, bytes.data(), bytes.size()) && synced(fd);
    const int err = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok) return give_up("cannot write in " + dir_ + ": " + reason(err));

    // A name no other file has: an earlier keep of the same second stays.
    std::string path;
    for (int n = 1; n <= NAME_TRIES && path.empty(); ++n) {
        const std::string candidate = dir_ + "/" + file_name(name, when, n);
        std::lock_guard<std::mutex> lock(mutex_);
        // Looks and renames in one step: a taken name gives EEXIST and the next n is tried. If
        // remove_unfinished() has deleted the temporary file meanwhile, this fails with another
        // error and the keep gives up.
        int placed = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE);
        if (placed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the no-replace rename: a name free just now.
            struct stat st {};
            // Setting errno by hand sends the loop on to the next n. lstat() counts a link that
            // leads nowhere as a taken name too.
            if (::lstat(candidate.c_str(), &st) == 0)
                errno = EEXIST;
            else
                placed = ::rename(temp.c_str(), candidate.c_str());
        }
        if (placed == 0) {
            unfinished_.clear();
            path = candidate;
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (path.empty()) return give_up("cannot name the file in " + dir_ + ": " + reason(errno));
    // The file stands from here on, so a failure only fills `why` and the path is still returned.
    if (!sync_directory(dir_)) {
        why = "cannot sync " + dir_ + ": " + reason(errno);
        return path;   // it is there; the disk may not have it yet
    }

    // Named at the next start: the list, appended a whole line at a time.
    const int list = ::open((dir_ + "/" + LIST).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (list >= 0) {
        const std::string line = path.substr(dir_.size() + 1) + "\n";
        if (!write_all(list, line.data(), line.size()) || !synced(list)) why = "not listed for the next start";
        ::close(list);
    } else {
        why = "not listed for the next start: " + reason(errno);
    }
    return path;
}

void KeptFiles::take_list()
{
    // Taken whole under a name of this process's: two starts at once do
    // not both name the same files.
    const std::string list = dir_ + "/" + LIST;
    const std::string taken = dir_ + "/.kept-" + std::to_string(::getpid()) + ".txt";
    if (::rename(list.c_str(), taken.c_str()) != 0) return;
    // O_NONBLOCK keeps the start from hanging if a pipe stands under this name.
    const int fd = ::open(taken.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    std::string text;
    if (fd >= 0) {
        char block[4096];
        // The size is looked at before each read, so the text can pass 65,536 bytes by up to
        // 4,095.
        while (static_cast<long>(text.size()) < LIST_BYTES) {
            const ssize_t got = ::read(fd, block, sizeof block);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            text.append(block, static_cast<std::size_t>(got));
        }
        ::close(fd);
    }
    ::unlink(taken.c_str());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without its newline still counts; `at` then passes the end and the loop
        // stops. An empty line gives an empty name, which is refused.
        if (end == std::string::npos) end = text.size();
        const std::string leaf = text.substr(at, end - at);
        at = end + 1;
        struct stat st {};
        const std::string path = dir_ + "/" + leaf;
        // Files removed since, links and directories are left out.
        if (!listed_name(leaf) || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        bool seen = false;
        for (const std::string& e : earlier_) seen = seen || e == path;
        if (!seen) earlier_.push_back(path);
    }
}

void KeptFiles::remove_unfinished()
{
    // keep() does not hold this lock while it writes the bytes, so a long write does not hold up
    // the caller.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!unfinished_.empty()) ::unlink(unfinished_.c_str());
    unfinished_.clear();
}
