// Host names as DOS paths name them. A DOS path splits at every backslash
// and takes a letter and a colon at its start for a drive: a host name
// holding a backslash cannot be named at all, and one that starts with
// "X:" cannot be named alone, relative to the current directory (inside a
// whole path, "C:\dir\A:x", it can). Such a name would lead to another file.
#pragma once
#include <cctype>
#include <string_view>

enum class DosName {
    fine,
    backslash,   // a separator in a DOS path
    drive,       // "X:" at its start: a drive in a DOS path
};

// `alone`: the name is used by itself, not inside a whole path.
inline DosName dos_name(std::string_view name, bool alone)
{
    if (name.find('\\') != std::string_view::npos) return DosName::backslash;
    if (alone && name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return DosName::drive;
    return DosName::fine;
}
