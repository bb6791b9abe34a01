/*
 * Holds the one emulated machine that the fuzz targets share, and the helpers they set up and
 * check their runs with. The machine, its scratch directory and a second directory outside it are
 * built on first use and kept until the process ends, so a target calls fresh_state() at the start
 * of a run, and clear_scratch() where leftover files would matter. check_outside() compares the
 * outside directory with what was recorded at the start, which shows whether a run wrote beyond
 * its scratch directory. A failed check or a failed system call ends in fail(), which aborts.
 */
#include "fuzz_machine.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/state/state.h"
#include "files/critical_error.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"
#include "reference_match.h"
#include "support/dos_paths.h"
#include "support/root_reading.h"

namespace fuzz {
namespace {

// mkdtemp() replaces the trailing XXXXXX in place, so pattern holds the real name afterwards.
std::filesystem::path make_temp_dir(const char* pattern_name)
{
    std::string pattern = (std::filesystem::temp_directory_path() / pattern_name).string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("no scratch directory");
    return pattern;
}

// What the file outside must still be after every run.
struct Untouched {
    ino_t inode;
    mode_t mode;
    off_t size;
    // The change time also moves when the mode, owner or link count is touched, and ordinary calls
    // cannot set it back, so it gives away a write that restores the modification time.
    timespec modified, changed;
};

// lstat() does not follow links, so a symbolic link put in the file's place is seen as the link
// itself.
Untouched untouched(const std::filesystem::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) fail("the file outside is gone: " + file.string());
    return {st.st_ino, st.st_mode, st.st_size, st.st_mtim, st.st_ctim};
}

bool same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Members are initialised in the order they are declared: dir has to stand before dir_dos, and
// outside before outside_file.
struct Rig {
    std::filesystem::path dir = make_temp_dir("zeb-fuzz-XXXXXX");
    std::string dir_dos = dos_dir(dir);
    std::filesystem::path outside = make_temp_dir("zeb-fuzz-outside-XXXXXX");
    std::filesystem::path outside_file = outside / "not-to-be-written";
    const std::string outside_content = "a file outside the scratch directory\n";
    Untouched outside_state{};
    std::unique_ptr<Machine> machine;
    // Each block on its own allocation of exactly its size, so that the
    // address sanitizer sees the first byte written past it.
    std::unique_ptr<uint8_t[]> blocks[5];
    std::unique_ptr<uint8_t[]> pointer_picture;

    Rig()
    {
        write_file(outside_file, std::vector<uint8_t>(outside_content.begin(), outside_content.end()));
        // The mode given at creation is cut by the umask; this makes it the same everywhere. It
        // also moves the change time, so the state is recorded only afterwards.
        if (::chmod(outside_file.c_str(), 0644) != 0) fail("cannot set the mode of the file outside");
        outside_state = untouched(outside_file);
        MachineConfig config;
        config.start_dir = dir.string();
        config.virtual_time = true;
        config.sound_blaster_port = 0;
        machine = std::make_unique<Machine>(config);
        machine->clock.allow_until(~0ull);   // waits end at once
        switch_on(machine.get());
        gfx::init_graph();
        dos::harderr(error_handler);
        for (auto& b : blocks) b = std::make_unique<uint8_t[]>(BLOCK_SIZE);
        edit_buffer = blocks[0].get();
        temp_buffer_1 = blocks[1].get();
        undo_wave = blocks[2].get();
        revert_buffer = blocks[3].get();
        smp_wave = blocks[4].get();
        pointer_picture = std::make_unique<uint8_t[]>(gfx::image_size(0, 0, 21, 8));
        save_pic = pointer_picture.get();
    }
    // The machine is switched off before it is destroyed. Owner rights are added to the scratch
    // directory because a run may have taken them away. Errors go to ec, since a destructor must
    // not throw. After fail() none of this runs, and both directories stay on disk.
    ~Rig()
    {
        switch_on(nullptr);
        machine.reset();
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
        std::filesystem::remove_all(outside, ec);
    }
};

Rig& rig()
{
    static Rig r;
    return r;
}

}   // namespace

Machine& machine() { return *rig().machine; }
const std::filesystem::path& scratch() { return rig().dir; }

std::string dos_dir(const std::filesystem::path& host) { return dos_paths::dos_dir(host); }

void fresh_state()
{
    // Builds the machine if this is the first call, so that it is there before any state is set.
    rig();
    reset_state();
    const std::string& start = rig().dir_dos;
    // Drives count from 0, so 2 is C:. Going to its root first gives each run the same starting
    // point, wherever the last one left the current directory.
    dos::set_disk(2);
    dos::ch_dir("\\");
    if (dos::ch_dir(start) != 0) fail("start directory cannot be entered");
    orig_disk = 2;
    std::snprintf(orig_dir, sizeof orig_dir, "%s", start.c_str());
}

void clear_scratch() { empty_dir(scratch()); }

// Removes everything in dir but keeps dir itself. Links are removed, never followed, so nothing
// outside is touched.
void empty_dir(const std::filesystem::path& dir)
{
    DIR* d = ::opendir(dir.c_str());
    // A run may have left the directory without read permission; give the owner full rights and
    // try once more.
    if (d == nullptr && errno == EACCES && ::chmod(dir.c_str(), 0700) == 0) d = ::opendir(dir.c_str());
    if (d == nullptr) fail("cannot read " + dir.string() + ": " + std::strerror(errno));
    // The names first: a directory is not changed while it is read.
    std::vector<std::pair<std::string, bool>> entries;
    // This descriptor belongs to d and is closed with it, so d stays open until the last entry is
    // gone.
    const int fd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        bool is_dir = e->d_type == DT_DIR;
        // Some file systems do not report the type with the name. A failed fstatat() counts as no
        // directory.
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            is_dir = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        entries.emplace_back(name, is_dir);
    }
    for (const auto& [name, is_dir] : entries) {
        // Listing and emptying a subdirectory needs full owner rights on it, which a run may have
        // removed.
        if (is_dir) {
            ::fchmodat(fd, name.c_str(), 0700, 0);
            empty_dir(dir / name);
        }
        if (::unlinkat(fd, name.c_str(), is_dir ? AT_REMOVEDIR : 0) != 0)
            fail("cannot remove " + (dir / name).string() + ": " + std::strerror(errno));
    }
    ::closedir(d);
}

const std::filesystem::path& outside() { return rig().outside; }
const std::filesystem::path& outside_file() { return rig().outside_file; }
// Nothing exists at this path. A file created through a link to it would turn up in
// check_outside() as an extra entry.
std::filesystem::path outside_nowhere() { return rig().outside / "must-stay-free"; }
const std::string& outside_content() { return rig().outside_content; }

void check_outside()
{
    const Rig& r = rig();
    DIR* d = ::opendir(r.outside.c_str());
    if (d == nullptr) fail("cannot read the directory outside");
    int entries = 0;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        ++entries;
        if (r.outside_file.filename() != e->d_name) {
            ::closedir(d);
            fail(std::string("a file was made outside the scratch directory: ") + e->d_name);
        }
    }
    ::closedir(d);
    // Other names have already failed in the loop, so the count can only be 0 or 1 here.
    check(entries == 1, "the file outside the scratch directory was removed");
    const Untouched now = untouched(r.outside_file);
    const Untouched& was = r.outside_state;
    check(now.inode == was.inode && now.mode == was.mode && now.size == was.size && same(now.modified, was.modified) &&
              same(now.changed, was.changed),
          "the file outside the scratch directory was written, replaced or changed");
    // Larger than the 37 bytes of the expected text, so a file that grew reads as longer and
    // differs. Reading moves only the access time, which is not compared.
    char bytes[128];
    const int fd = ::open(r.outside_file.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd < 0 ? -1 : ::read(fd, bytes, sizeof bytes);
    if (fd >= 0) ::close(fd);
    check(got >= 0 && std::string(bytes, static_cast<std::size_t>(got)) == r.outside_content,
          "the file outside the scratch directory holds something else");
}

std::string temp_name(TempForm form, uint64_t letters)
{
    switch (form) {
    case TempForm::old_name: return "zeb.tmp";
    case TempForm::save_name: return ".zeb-save.tmp";
    case TempForm::unique: break;
    }
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".zeb-";
    // Each byte of letters, lowest first, picks one of 36 characters; the - 1 leaves out the
    // string's terminator. A value of 10 gives .zeb-a0000000.tmp.
    for (int i = 0; i < 8; ++i) name += alphabet[((letters >> (8 * i)) & 0xFF) % (sizeof alphabet - 1)];
    return name + ".tmp";
}

// content is used only for a file and inside only for link_in. The name must be free: apart from
// the file case, which overwrites, an existing entry is a failure.
void make_temp_entry(const std::filesystem::path& dir, const std::string& name, TempKind kind,
                     const std::string& inside, const std::string& content)
{
    const std::filesystem::path p = dir / name;
    std::error_code ec;
    switch (kind) {
    case TempKind::file: write_file(p, std::vector<uint8_t>(content.begin(), content.end())); return;
    case TempKind::directory: std::filesystem::create_directory(p, ec); break;
    case TempKind::link_out: std::filesystem::create_symlink(outside_file(), p, ec); break;
    case TempKind::link_in: std::filesystem::create_symlink(inside, p, ec); break;
    case TempKind::link_nowhere: std::filesystem::create_symlink(outside_nowhere(), p, ec); break;
    }
    if (ec) fail("cannot make " + p.string() + ": " + ec.message());
}

std::vector<TempEntry> consume_temp_entries(FuzzedDataProvider& in)
{
    std::vector<TempEntry> out;
    const int count = in.ConsumeIntegralInRange<int>(1, 4);
    for (int i = 0; i < count; ++i) {
        const auto form = static_cast<TempForm>(in.ConsumeIntegralInRange<int>(0, 2));
        const auto kind = static_cast<TempKind>(in.ConsumeIntegralInRange<int>(0, 4));
        // Eight bytes of input are spent only on the form that needs them.
        const std::string name = temp_name(form, form == TempForm::unique ? in.ConsumeIntegral<uint64_t>() : 0);
        bool taken = false;
        // The fixed names can be drawn twice, and one directory cannot hold both, so the first one
        // stays. The list may end up shorter than count but never empty.
        for (const TempEntry& e : out) taken = taken || e.name == name;
        if (!taken) out.push_back({name, kind});
    }
    return out;
}

bool temp_entry_listed(const TempEntry& e, const std::string& extension)
{
    // Of the names temp_name() makes, only zeb.tmp gets past this line.
    if (e.name[0] == '.') return false;   // hidden
    if (e.kind == TempKind::directory || e.kind == TempKind::link_nowhere) return false;
    // A star among the first three characters of the extension lists every name; otherwise the
    // reference matcher decides.
    const bool every = extension.substr(0, 3).find('*') != std::string::npos;
    return every || ref::matches("*." + extension, e.name);
}

// Starts with a letter from A to Z (27 gives B) and drops characters that cannot stand in a name.
// With first 0, the middle part ":a/b" becomes Aab.
std::string chooser_name(uint8_t first, const std::string& middle, const std::string& suffix)
{
    std::string name(1, static_cast<char>('A' + first % 26));
    for (char c : middle) {
        if (c == '/' || c == '\\' || c == '\0') continue;
        if (c == ':' && name.size() == 1) continue;   // "X:" would name a drive
        name += c;
    }
    // 255 bytes is the longest file name Linux takes. The middle is shortened and the suffix kept
    // whole, so the suffix must itself be shorter than that.
    if (name.size() + suffix.size() > 255) name.resize(255 - suffix.size());
    return name + suffix;
}

// Rows count from 0 and are 10 pixels apart: row 3 is clicked at y = 328. The press and the
// release are both sent at once.
void click_chooser_row(int row)
{
    Machine& m = machine();
    m.host_mouse_motion(60, 298 + 10 * row);
    m.host_mouse_buttons(1);
    m.host_mouse_buttons(0);
}

void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) fail("cannot write " + path.string() + ": " + std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write " + path.string() + ": " + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0) fail("cannot write " + path.string() + ": " + std::strerror(errno));
}

void drop_root_reading()
{
    // The leading :: names the global function; without it this function would call itself.
    if (!::drop_root_reading()) fail("cannot give up the rights of root to read every directory");
}

// Does not return. The abort makes libFuzzer report the input as a crash and keep it.
void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

}   // namespace fuzz
