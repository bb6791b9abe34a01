// Drives, current directories and DOS path forms.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "machine/dos/dos_files.h"
#include "machine/dos/dos_names.h"

namespace {

// The host path of a normal absolute path, in the form Path keeps; ""
// when a DOS path cannot name it (a backslash in one of its names).
std::string host_form(const std::filesystem::path& p)
{
    std::string out;
    for (const auto& part : p) {
        std::string s = part.string();
        if (s.empty() || s == "/") continue;
        if (dos_name(s, false) != DosName::fine) return "";
        out += '/';
        out += s;
    }
    return out.empty() ? "/" : out;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

}   // namespace

DosFiles::DosFiles(const MachineConfig& config)
{
    std::error_code ec;
    std::filesystem::path start =
        config.start_dir.empty() ? std::filesystem::current_path(ec) : std::filesystem::path(config.start_dir);
    if (!ec) start = std::filesystem::absolute(start, ec).lexically_normal();
    // A working directory that is gone (or cannot be named) is no
    // directory at all: the root in its place would take what belongs there,
    // and "C:\we\ird" for "/we\ird" would be the directory "/we/ird".
    const std::string host = ec || start.empty() ? "" : host_form(start);
    if (host.empty())
        no_cur_dir_[DRIVE_C] = true;
    else
        cur_dir_[DRIVE_C] = host;
    start_files();
}

int DosFiles::set_disk(int drive)
{
    if (drive >= 0 && drive < DRIVES) current_drive_ = drive;
    return DRIVES;
}

std::string DosFiles::get_cur_dir(int drive)
{
    int d = drive == 0 ? current_drive_ : drive - 1;
    if (d < 0 || d >= DRIVES) return "";
    std::string out(cur_dir_[d], 1);   // without the leading "/"
    for (std::size_t at = out.find('/'); at != std::string::npos; at = out.find('/', at + 1)) out[at] = '\\';
    return out;
}

std::string DosFiles::get_cwd()
{
    return std::string(1, static_cast<char>('A' + current_drive_)) + ":\\" + get_cur_dir(0);
}

bool DosFiles::resolve_drive(int drive)
{
    if (drive < 0 || drive >= DRIVES) {
        fail(dos::ERR_INVALID_DRIVE);   // no such drive: a plain failure
        return false;
    }
    if (drive != DRIVE_C) {
        fail(dos::ERR_NOT_READY);
        critical_error();   // floppy drive, no disk
        return false;
    }
    return true;
}

bool DosFiles::resolve(const std::string& path, Path& out)
{
    if (path.empty() || path.find('\0') != std::string::npos) {
        fail(dos::ERR_PATH_NOT_FOUND);
        return false;
    }
    std::size_t at = 0;
    out.drive = current_drive_;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        out.drive = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
        at = 2;
    }
    if (!resolve_drive(out.drive)) return false;
    const bool absolute = at < path.size() && is_separator(path[at]);
    if (!absolute && no_cur_dir_[out.drive]) {
        fail(dos::ERR_PATH_NOT_FOUND);   // relative to a directory that is not there
        return false;
    }
    // One string, with room for what is added to it here and in ch_dir.
    std::string& host = out.host;
    host.reserve((absolute ? 1 : cur_dir_[out.drive].size()) + path.size() + 3);
    if (absolute)
        host = "/";
    else
        host = cur_dir_[out.drive];
    while (at < path.size()) {
        const std::size_t end = at + std::strcspn(path.c_str() + at, "\\/");   // the path holds no NUL
        const std::string_view part = std::string_view(path).substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (out.root()) {   // above the root
                fail(dos::ERR_PATH_NOT_FOUND);
                return false;
            }
            const std::size_t cut = host.rfind('/');
            host.resize(cut == 0 ? 1 : cut);
            continue;
        }
        if (!out.root()) host += '/';
        host += part;
    }
    return true;
}

std::string DosFiles::host_path(const std::string& path)
{
    Path p;
    return resolve(path, p) ? std::move(p.host) : "";
}

int DosFiles::ch_dir(const std::string& path)
{
    Path p;
    if (!resolve(path, p)) return -1;
    std::string& host = p.host;
    // Most changes succeed, in one call: "/." is found only in a directory,
    // and the rights asked are then those of the directory itself. When it
    // fails, the steps below tell why.
    const std::size_t length = host.size();
    host += length == 1 ? "." : "/.";
    const bool entered = ::access(host.c_str(), R_OK | X_OK) == 0;
    host.resize(length);
    if (entered) {
        cur_dir_[p.drive] = std::move(host);
        no_cur_dir_[p.drive] = false;
        return 0;
    }
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? dos::ERR_PATH_NOT_FOUND : dos::ERR_ACCESS_DENIED);
    if (!S_ISDIR(st.st_mode)) return fail(dos::ERR_PATH_NOT_FOUND);
    // A directory that cannot be listed is not entered: the file chooser
    // would otherwise be left in a place it can never list again.
    if (::access(host.c_str(), R_OK | X_OK) != 0) return fail(dos::ERR_ACCESS_DENIED);
    cur_dir_[p.drive] = std::move(host);
    no_cur_dir_[p.drive] = false;
    return 0;
}

int DosFiles::mk_dir(const std::string& path)
{
    Path p;
    if (!resolve(path, p)) return -1;
    if (p.root()) return fail(dos::ERR_ACCESS_DENIED);
    // Private to this user: the only directories made are for settings.
    if (::mkdir(p.host.c_str(), 0700) != 0) return fail_errno(errno, p.host);
    return 0;
}
