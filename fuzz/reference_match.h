// Plain reference forms of the name rules the directory listing follows,
// written for clarity rather than speed, to check the real ones against.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ref {

inline char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One part of a name against one part of a pattern: "*" takes any run,
// "?" one character, or nothing once the name part has run out; other
// characters match themselves without regard to case.
inline bool part_matches(std::string_view p, std::string_view s)
{
    // can[i][j]: the pattern from i matches the name from j.
    std::vector<std::vector<char>> can(p.size() + 1, std::vector<char>(s.size() + 1, 0));
    can[p.size()][s.size()] = 1;
    for (std::size_t i = p.size(); i-- > 0;) {
        for (std::size_t j = s.size() + 1; j-- > 0;) {
            bool rest = j < s.size();
            bool ok;
            if (p[i] == '*')
                ok = can[i + 1][j] || (rest && can[i][j + 1]);
            else if (p[i] == '?')
                ok = rest ? can[i + 1][j + 1] : can[i + 1][j];
            else
                ok = rest && upper(p[i]) == upper(s[j]) && can[i + 1][j + 1];
            can[i][j] = ok;
        }
    }
    return can[0][0];
}

// Base and extension: split at the last dot; "." and ".." have none.
inline void split(std::string_view text, std::string_view& base, std::string_view& ext)
{
    std::size_t dot = text.rfind('.');
    if (text == "." || text == ".." || dot == std::string_view::npos) {
        base = text;
        ext = {};
        return;
    }
    base = text.substr(0, dot);
    ext = text.substr(dot + 1);
}

inline bool matches(std::string_view pattern, std::string_view name)
{
    std::string_view pb, pe, nb, ne;
    split(pattern, pb, pe);
    split(name, nb, ne);
    return part_matches(pb, nb) && part_matches(pe, ne);
}

// The listing's order: the names in capitals byte by byte (a shorter name
// before a longer one it begins), names equal in capitals in plain byte order.
inline int compare(std::string_view a, std::string_view b)
{
    std::string ua, ub;
    for (char c : a) ua += upper(c);
    for (char c : b) ub += upper(c);
    int c = std::string_view(ua).compare(ub);
    if (c == 0) c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Names a DOS path can name again: no backslash, no leading drive "X:".
inline bool addressable(std::string_view name)
{
    if (name.find('\\') != std::string_view::npos) return false;
    bool letter = !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return !(name.size() >= 2 && letter && name[1] == ':');
}

}  // namespace ref
