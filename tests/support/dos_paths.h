// Host paths and the DOS paths of drive C:, which is the host's root.
#pragma once
#include <filesystem>
#include <string>

namespace dos_paths {

// "tmp\\zeb-x\\samples" for /tmp/zeb-x/samples: a directory of drive C:
// without drive and leading "\", the form of zeb.cfg and of get_cur_dir.
inline std::string dos_dir(const std::filesystem::path& host)
{
    std::string out;
    for (const auto& part : std::filesystem::absolute(host).lexically_normal().relative_path()) {
        if (part.empty()) continue;
        if (!out.empty()) out += '\\';
        out += part.string();
    }
    return out;
}

// The host path of a path of drive C:, given as "C:\\tmp\\x", "\\tmp\\x" or
// "tmp\\x" (the last read from the root, as zeb.cfg's directory is).
inline std::filesystem::path host_path(const std::string& dos)
{
    std::string rest = dos;
    if (rest.size() >= 2 && (rest[0] == 'C' || rest[0] == 'c') && rest[1] == ':') rest.erase(0, 2);
    std::filesystem::path out = "/";
    std::string part;
    for (char c : rest + '\\') {
        if (c != '\\') {
            part += c;
        } else if (!part.empty()) {
            out /= part;
            part.clear();
        }
    }
    return out;
}

}   // namespace dos_paths
