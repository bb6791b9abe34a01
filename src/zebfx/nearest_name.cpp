/*
 * Reads numbers strictly and picks the closest known name for an error message. number_in relies
 * on parse_number to tell text that is no number from one that is too large; nearest_name compares
 * name_key forms, by prefix first and then by edit_distance.
 */
#include "zebfx/nearest_name.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "zebfx/fx_error.h"

namespace {
// Longer than any name: ranks the names that do not begin with the word
// after those that do.
constexpr std::size_t LONGEST = 1 << 16;

// Insertions, deletions and substitutions that turn a into b.
std::size_t edit_distance(const std::string& a, const std::string& b)
{
    // One row is enough: after round i, row[j] is the distance from the first i characters of a to
    // the first j of b.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // Here row[j] is still the previous round's value and row[j - 1] already this round's.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}
}   // namespace

bool parse_number(const std::string& text, int& value)
{
    // strtol would skip leading white space, so this refuses it first; 5-3 passes here but fails
    // below, where strtol stops at the minus.
    if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || end == text.c_str()) return false;
    // 3000000000 becomes INT_MAX, so a range check sees a large number, not a wrapped one.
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

std::string nearest_name(const std::string& wanted, const std::vector<std::string>& names)
{
    std::string best;
    std::size_t best_distance = SIZE_MAX;
    for (const std::string& n : names) {
        // A name that begins with what was typed is nearer than any other.
        const std::string key = name_key(n);
        // A matching prefix scores the key's length: pat finds patch at 5, while seeds, one edit
        // from seed, scores 65537.
        const std::size_t d =
            key.rfind(name_key(wanted), 0) == 0 ? key.size() : LONGEST + edit_distance(name_key(wanted), key);
        if (d < best_distance) {
            best = n;
            best_distance = d;
        }
    }
    return best;
}
