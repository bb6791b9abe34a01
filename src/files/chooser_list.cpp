#include "files/chooser_list.h"

#include <cctype>
#include <cstring>
#include <utility>

std::string drive_entry_name(int drive)
{
    return std::string("[") + static_cast<char>('A' + drive) + ":]";
}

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

bool hidden_name(const std::string& name)
{
    return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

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

void sort_entries(FileEntry* list, int count)
{
    for (int i = 0; i < count - 1; ++i) {
        int smallest = i;
        for (int j = i + 1; j < count; ++j)
            if (compare_names(list[j].name, list[smallest].name) < 0) smallest = j;
        if (smallest != i) std::swap(list[i], list[smallest]);
    }
}
