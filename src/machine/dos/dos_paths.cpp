// Drives, current directories and DOS path forms.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "machine/dos/dos_files.h"

namespace {

std::vector<std::string> split_host(const std::filesystem::path& p)
{
    std::vector<std::string> parts;
    for (const auto& part : p) {
        std::string s = part.string();
        if (s.empty() || s == "/") continue;
        parts.push_back(s);
    }
    return parts;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

DosFiles::DosFiles(const MachineConfig& config, Clock& clock, BiosData& bios) : clock_(clock), bios_(bios)
{
    std::error_code ec;
    std::filesystem::path start = config.start_dir.empty() ? std::filesystem::current_path(ec)
                                                           : std::filesystem::path(config.start_dir);
    if (!ec) start = std::filesystem::absolute(start, ec).lexically_normal();
    // A working directory that is gone (or cannot be named) is no
    // directory at all: the root in its place would take what belongs there.
    if (ec || start.empty())
        no_cur_dir_[DRIVE_C] = true;
    else
        cur_dir_[DRIVE_C] = split_host(start);
    start_files();
    set_time_from_host();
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
    std::string out;
    for (const auto& part : cur_dir_[d]) {
        if (!out.empty()) out += '\\';
        out += part;
    }
    return out;
}

std::string DosFiles::get_cwd()
{
    return std::string(1, static_cast<char>('A' + current_drive_)) + ":\\" + get_cur_dir(0);
}

bool DosFiles::resolve_drive(int drive)
{
    if (drive < 0 || drive >= DRIVES) {
        fail(dos::ERR_INVALID_DRIVE);                  // no such drive: a plain failure
        return false;
    }
    if (drive != DRIVE_C) {
        fail(dos::ERR_NOT_READY);
        critical_error();                              // floppy drive, no disk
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
    if (at < path.size() && is_separator(path[at])) {
        out.parts.clear();
    } else if (no_cur_dir_[out.drive]) {
        fail(dos::ERR_PATH_NOT_FOUND);                 // relative to a directory that is not there
        return false;
    } else {
        out.parts = cur_dir_[out.drive];
    }
    while (at < path.size()) {
        std::size_t end = at;
        while (end < path.size() && !is_separator(path[end])) ++end;
        std::string part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (out.parts.empty()) {                   // above the root
                fail(dos::ERR_PATH_NOT_FOUND);
                return false;
            }
            out.parts.pop_back();
            continue;
        }
        out.parts.push_back(part);
    }
    return true;
}

std::string DosFiles::host_of(const Path& p)
{
    std::string out;
    for (const auto& part : p.parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string DosFiles::host_path(const std::string& path)
{
    Path p;
    return resolve(path, p) ? host_of(p) : "";
}

int DosFiles::ch_dir(const std::string& path)
{
    Path p;
    if (!resolve(path, p)) return -1;
    std::string host = host_of(p);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? dos::ERR_PATH_NOT_FOUND : dos::ERR_ACCESS_DENIED);
    if (!S_ISDIR(st.st_mode)) return fail(dos::ERR_PATH_NOT_FOUND);
    // A directory that cannot be listed is not entered: the file chooser
    // would otherwise be left in a place it can never list again.
    if (::access(host.c_str(), R_OK | X_OK) != 0) return fail(dos::ERR_ACCESS_DENIED);
    cur_dir_[p.drive] = p.parts;
    no_cur_dir_[p.drive] = false;
    return 0;
}
