#include "files/chooser_list.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

std::string drive_entry_name(int drive) { return std::string("[") + static_cast<char>('A' + drive) + ":]"; }

bool lists_every_file(const char* extension)
{
    for (int i = 0; i < 3 && extension[i] != '\0'; ++i)
        if (extension[i] == '*') return true;
    return false;
}

std::string file_pattern(const char* extension)
{
    if (lists_every_file(extension)) return "*.*";
    return std::string("*.") + extension;
}

bool hidden_name(const std::string& name) { return !name.empty() && name[0] == '.' && name != "." && name != ".."; }

bool add_entry(FileEntry* list, int& count, int limit, const std::string& name, int kind)
{
    if (count >= limit || count >= LIST_MAX) return false;
    list[count].name = name;
    list[count].kind = kind;
    ++count;
    return true;
}

int compare_names(const std::string& a, const std::string& b)
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int ca = std::toupper(static_cast<unsigned char>(a[i]));
        int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return std::strcmp(a.c_str(), b.c_str());
}

namespace {
// Where a name's capitals are in the buffer of all of them, and its first
// sixteen bytes there as two numbers (zeros past the end): two names whose
// numbers differ are in their order, so most comparisons take a step or two.
struct SortKey {
    uint64_t head = 0, next = 0;
    std::size_t at = 0, size = 0;
};

uint64_t big_endian(const unsigned char* bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | bytes[i];
    return value;
}
}   // namespace

void sort_entries(FileEntry* list, int count)
{
    // The order of compare_names, with each name put in capitals once
    // rather than at every comparison (a full list makes 20,000 of them),
    // all in one buffer.
    if (count < 2) return;
    std::size_t total = 0;
    for (int i = 0; i < count; ++i) total += list[i].name.size();
    std::string capitals;
    capitals.reserve(total);
    std::vector<SortKey> keys(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SortKey& key = keys[static_cast<std::size_t>(i)];
        key.at = capitals.size();
        key.size = list[i].name.size();
        for (char c : list[i].name) capitals += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        unsigned char first[16] = {};
        std::memcpy(first, capitals.data() + key.at, std::min<std::size_t>(key.size, sizeof first));
        key.head = big_endian(first);
        key.next = big_endian(first + 8);
    }
    const char* const all = capitals.data();
    // compare_names(a, b) < 0 for the names at a and b.
    auto earlier = [&](const SortKey* a, const SortKey* b) {
        if (a->head != b->head) return a->head < b->head;
        if (a->next != b->next) return a->next < b->next;
        int c = std::string_view(all + a->at, a->size).compare(std::string_view(all + b->at, b->size));
        if (c == 0) c = std::strcmp(list[a - keys.data()].name.c_str(), list[b - keys.data()].name.c_str());
        return c < 0;
    };
    SortKey* const end = keys.data() + count;
    for (SortKey* at = keys.data(); at + 1 != end; ++at) {
        // The smallest from here on, the first of equals. A name after the
        // smallest so far is passed over in one comparison.
        SortKey* smallest = at;
        for (SortKey* k = at + 1; k != end; ++k) {
            if (k->head > smallest->head) continue;
            if (earlier(k, smallest)) smallest = k;
        }
        if (smallest != at) {
            std::swap(list[at - keys.data()], list[smallest - keys.data()]);
            std::swap(*at, *smallest);
        }
    }
}
