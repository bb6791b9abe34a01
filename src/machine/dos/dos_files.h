// The DOS file services of the machine: drives with a current directory
// each, DOS paths over the host file system, directory search, file
// handles and the critical-error hook.
//
// Drives: A: and B: are floppy drives without a disk; every access to them
// is a critical error (drive not ready), which goes through the handler
// installed with harderr() and then fails the call. C: is the host's root
// directory "/". The current directory of each drive is kept here; the
// process's own working directory is never changed. A start directory that
// cannot be found, or that a DOS path cannot name (a backslash in one of
// its names: "C:\we\ird" would be another directory), leaves C: without a
// current directory (relative paths on it then fail) rather than putting
// the root or that other directory in its place.
//
// Files are written so that nothing is lost or lands elsewhere: a created
// file is never opened through a link, temporary files get unique names,
// and a rename over an old file keeps its permissions and is on the disk
// (directory included) before it counts as done.
//
// Names and paths are kept whole: host names are longer than 8.3 and
// case-sensitive, and are used exactly as they are. Only wildcard search
// patterns match without regard to case. A search leaves out the names a
// DOS path cannot name again (machine/dos/dos_names.h).
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "machine/machine_config.h"

class DosFiles {
public:
    static constexpr int DRIVES = 3;   // A:, B:, C:
    static constexpr int DRIVE_C = 2;

    // The start directory is config.start_dir, or the process's working
    // directory when that is empty (none when it cannot be found).
    explicit DosFiles(const MachineConfig& config);
    ~DosFiles();
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    // Drives and directories.
    int get_disk() const { return current_drive_; }
    int set_disk(int drive);               // returns DRIVES
    std::string get_cur_dir(int drive);    // 0 = current, 1 = A:; "" for a root (or for none)
    std::string get_cwd();                 // "C:\DIR\SUB"
    int ch_dir(const std::string& path);   // 0, or -1
    int mk_dir(const std::string& path);   // 0, or -1 (ERR_FILE_EXISTS when something has that name)
    // The host path a DOS path names ("" when it names none).
    std::string host_path(const std::string& path);

    // Directory search.
    int find_first(const std::string& pattern, dos::FindData& found, int attrib);
    int find_next(dos::FindData& found);

    // Files.
    int open(const std::string& path, int mode);
    int create_temp(std::string& path);
    long read(int handle, void* buffer, long count);
    long write(int handle, const void* buffer, long count);
    int get_byte(int handle);
    long file_length(int handle);
    long seek(int handle, long offset, int whence);
    int close(int handle);
    int rename(const std::string& from, const std::string& to);
    int remove(const std::string& path);
    int last_error() const { return last_error_; }
    // Tests: a known sequence of temporary names.
    void seed_temp_names(uint64_t seed) { temp_names_.seed(seed); }
    // Any thread: removes every file of create_temp() not yet renamed or
    // removed (the host's forced end, while the program may be writing one).
    void remove_unfinished();

    // Critical errors.
    void harderr(dos::CriticalHandler handler) { handler_ = handler; }
    void hardretn(int code);   // from the handler: the call fails
    unsigned long critical_errors() const { return critical_errors_; }
    int last_hardretn() const { return hardretn_code_; }   // what the last handler passed

private:
    struct Path {
        int drive = DRIVE_C;
        std::string host = "/";   // the host path: "/" or "/DIR/SUB", no "." or ".."
        bool root() const { return host.size() == 1; }
    };
    struct Entry {
        uint8_t attrib;
        uint32_t size;
    };
    struct OpenFile {
        std::FILE* file = nullptr;
        bool writing = false;
        std::unique_ptr<char[]> buffer;   // the stream's buffer, kept with the slot
    };
    struct Listing;   // of a search: the names, the open directory

    // Resolves a DOS path against the drives; false when it names nothing
    // usable. An access to A: or B: goes through the critical-error hook.
    bool resolve(const std::string& path, Path& out);
    bool resolve_drive(int drive);
    // Failure with a DOS error code; -1.
    int fail(int code);
    int fail_errno(int err, const std::string& host);
    // The read-only mark of a regular file: no write right for this user,
    // or none for its owner (which also holds for root). `host` is relative
    // to the directory `dir_fd` (AT_FDCWD for a whole path).
    static bool read_only(int dir_fd, const char* host, mode_t mode);
    int add_handle(std::FILE* file, bool writing);
    void start_files();   // the new-file mode and the temporary names
    // Gives the regular file `host` the permissions (and, where allowed,
    // the owner) of the file it replaces, or the mode of a new file when
    // `old` is null; on the disk before it returns true.
    bool take_mode(const std::string& host, const struct stat* old);
    void critical_error();
    // A file of create_temp() renamed, or given up (`remove`: unlinked).
    void forget_unfinished(const std::string& host, bool remove);
    // The names in a directory that match `pattern`, sorted, with the
    // directory kept open; each is looked at (look_at, relative to that
    // directory) only when a search comes to it.
    std::shared_ptr<const Listing> list(const std::string& host_dir, bool root, const std::string& pattern);
    static bool look_at(const Listing& listing, const char* name, Entry& e);
    int next_match(dos::FindData& found);
    OpenFile* handle(int h);

    int current_drive_ = DRIVE_C;
    std::string cur_dir_[DRIVES] = {"/", "/", "/"};   // host paths, as in Path
    bool no_cur_dir_[DRIVES] = {};
    int last_error_ = 0;
    mode_t new_file_mode_ = 0644;   // 0666 less the umask
    std::mt19937_64 temp_names_;
    std::set<std::pair<uint64_t, uint64_t>> temps_;   // device and inode of files from create_temp
    std::mutex unfinished_mutex_;
    std::set<std::string> unfinished_;   // host paths of those files
    dos::CriticalHandler handler_ = nullptr;
    bool in_critical_ = false;
    int hardretn_code_ = 0;
    unsigned long critical_errors_ = 0;
    std::vector<OpenFile> files_;
};
