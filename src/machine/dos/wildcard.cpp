#include "machine/dos/wildcard.h"

#include <cctype>
#include <string_view>

namespace {

bool same_letter(char a, char b)
{
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

// One part (base or extension) against its part of the pattern.
bool match_part(std::string_view p, std::string_view s)
{
    // Iterative glob with one backtrack point for the last "*".
    std::size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (pi < p.size() && (p[pi] == '?' || same_letter(p[pi], s[si]))) {
            ++pi;
            ++si;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // What is left of the pattern may only match nothing: "*" and "?".
    while (pi < p.size() && (p[pi] == '*' || p[pi] == '?')) ++pi;
    return pi == p.size();
}

void split(std::string_view text, std::string_view& base, std::string_view& ext)
{
    std::size_t dot = text.rfind('.');
    if (text == "." || text == ".." || dot == std::string_view::npos) {
        base = text;
        ext = {};
    } else {
        base = text.substr(0, dot);
        ext = text.substr(dot + 1);
    }
}

}   // namespace

bool dos_wildcard_match(const std::string& pattern, const std::string& name)
{
    std::string_view pb, pe, nb, ne;
    split(pattern, pb, pe);
    split(name, nb, ne);
    return match_part(pb, nb) && match_part(pe, ne);
}
