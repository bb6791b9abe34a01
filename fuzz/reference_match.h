// Plain reference forms of the name rules the directory listing follows,
// written for clarity rather than speed, to check the real ones against.
#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "untraced.h"

namespace ref {

FUZZ_UNTRACED inline char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One part of a name against one part of a pattern: "*" takes any run,
// "?" one character, or nothing once the name part has run out; other
// characters match themselves without regard to case.
FUZZ_UNTRACED inline bool part_matches(std::string_view p, std::string_view s)
{
    // can(i, j): the pattern from i matches the name from j. The table is
    // on the stack when it fits, as it does for the listing's patterns.
    const std::size_t row = s.size() + 1, cells = (p.size() + 1) * row;
    std::array<char, 4096> small;
    std::vector<char> large(cells > small.size() ? cells : 0);
    char* table = cells > small.size() ? large.data() : small.data();
    std::fill(table, table + cells, 0);
    auto can = [&](std::size_t i, std::size_t j) -> char& { return table[i * row + j]; };
    can(p.size(), s.size()) = 1;
    for (std::size_t i = p.size(); i-- > 0;) {
        for (std::size_t j = s.size() + 1; j-- > 0;) {
            bool rest = j < s.size();
            bool ok;
            if (p[i] == '*')
                ok = can(i + 1, j) || (rest && can(i, j + 1));
            else if (p[i] == '?')
                ok = rest ? can(i + 1, j + 1) : can(i + 1, j);
            else
                ok = rest && upper(p[i]) == upper(s[j]) && can(i + 1, j + 1);
            can(i, j) = ok;
        }
    }
    return can(0, 0);
}

// Base and extension: split at the last dot; "." and ".." have none.
FUZZ_UNTRACED inline void split(std::string_view text, std::string_view& base, std::string_view& ext)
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

FUZZ_UNTRACED inline bool matches(std::string_view pattern, std::string_view name)
{
    std::string_view pb, pe, nb, ne;
    split(pattern, pb, pe);
    split(name, nb, ne);
    return part_matches(pb, nb) && part_matches(pe, ne);
}

// The listing's order: the names in capitals byte by byte (a shorter name
// before a longer one it begins), names equal in capitals in plain byte order.
FUZZ_UNTRACED inline int compare(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ua = static_cast<unsigned char>(upper(a[i])), ub = static_cast<unsigned char>(upper(b[i]));
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Names a DOS path can name again: no backslash, no leading drive "X:".
FUZZ_UNTRACED inline bool addressable(std::string_view name)
{
    if (name.find('\\') != std::string_view::npos) return false;
    bool letter = !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return !(name.size() >= 2 && letter && name[1] == ':');
}

}   // namespace ref
