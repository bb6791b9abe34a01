/*
 * Turns command-line words into checked numbers and compares names loosely, keeping no state
 * between calls. Numbers go through parse_number; number_in adds the range check and turns either
 * failure into a usage error. Names are reduced by name_key before they are compared, so same_name
 * and the nearest-name search ignore the same differences, and nearest_hint makes the search's
 * answer the tail of an error message.
 */
#include "zebfx/nearest_name.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "zebfx/fx_error.h"

namespace {
// A name that begins with what was typed is near once this many letters are typed.
constexpr std::size_t PREFIX_LETTERS = 3;
// Letters of the longer name for each edit that still counts as near.
constexpr std::size_t LETTERS_PER_EDIT = 4;

// Letters put in, left out or changed, and neighbours swapped, that turn
// a into b (each letter edited once at most).
std::size_t edit_distance(const std::string& a, const std::string& b)
{
    // d[i][j] is the number of edits from the first i letters of a to the first j of b; row 0 and
    // column 0 stand for an empty prefix.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // A swap costs one edit on top of the prefixes two letters back: for "ab" and "ba",
            // d[2][2] falls from 2 to d[0][0] + 1 = 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}
}   // namespace

bool parse_number(const std::string& text, int& value)
{
    // strtol would skip leading spaces, so they are refused here. "+-5" passes this test but fails
    // below, where strtol converts nothing.
    if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || end == text.c_str()) return false;
    // Too large a number is clamped, not refused: 3000000000 becomes INT_MAX, so number_in can
    // call it out of range instead of not a number.
    value = errno == ERANGE || v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}

std::string range_text(int lowest, int highest)
{
    return "(" + std::to_string(lowest) + " to " + std::to_string(highest) + ")";
}

int number_in(const std::string& word, const std::string& text, int lowest, int highest)
{
    int value = 0;
    if (!parse_number(text, value)) usage_error(word + ": not a number " + range_text(lowest, highest));
    if (value < lowest || value > highest) usage_error(word + ": out of range " + range_text(lowest, highest));
    return value;
}

std::string name_key(const std::string& name)
{
    std::string key;
    for (char c : name) {
        if (c == ' ' || c == '-' || c == '_') continue;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

bool same_name(const std::string& a, const std::string& b) { return name_key(a) == name_key(b); }

std::string nearest_name(const std::string& wanted, const std::vector<std::string>& names)
{
    const std::string typed = name_key(wanted);
    if (typed.empty()) return "";
    // A name that begins with what was typed is nearer than any other.
    std::string best;
    std::size_t best_length = SIZE_MAX;
    if (typed.size() >= PREFIX_LETTERS) {
        for (const std::string& n : names) {
            const std::string key = name_key(n);
            if (key.rfind(typed, 0) == 0 && key.size() < best_length) {
                best = n;
                best_length = key.size();
            }
        }
        if (!best.empty()) return best;
    }
    std::size_t best_edits = SIZE_MAX;
    for (const std::string& n : names) {
        const std::string key = name_key(n);
        const std::size_t edits = edit_distance(typed, key);
        // Lengths are those of the keys: 11 letters allow 11 / 4 = 2 edits, while 3 letters give
        // 0, raised to 1.
        const std::size_t allowed = std::max<std::size_t>(1, std::max(typed.size(), key.size()) / LETTERS_PER_EDIT);
        if (edits <= allowed && edits < best_edits) {
            best = n;
            best_edits = edits;
        }
    }
    return best;
}

std::string nearest_hint(const std::string& wanted, const std::vector<std::string>& names)
{
    const std::string near = nearest_name(wanted, names);
    return near.empty() ? "" : "; the nearest is " + near;
}
