// The file chooser's entry list: names with their kind, the rules of what
// goes into it, and the selection sort. No screen and no disk here.
#pragma once
#include <string>

constexpr int LIST_MAX = 200;        // entries the list holds
constexpr int FILE_PASS_MAX = 190;   // the file pass stops adding here
constexpr int KIND_DIR = 0x10;       // a directory (attribute exactly 10h)
constexpr int KIND_DRIVE = 65;       // 65 + k is drive k (0 = A:)

struct FileEntry {
    std::string name;   // the host name, whole
    int kind = 0;       // attribute byte of a file, KIND_DIR, or KIND_DRIVE + k
};

inline bool is_directory(const FileEntry& e) { return e.kind == KIND_DIR; }
inline bool is_drive(const FileEntry& e) { return e.kind >= KIND_DRIVE; }

// "[A:]" for drive 0, and so on.
std::string drive_entry_name(int drive);

// True when a "*" stands among the first three characters: every file is listed.
bool lists_every_file(const char* extension);

// The search pattern of the file pass: "*.*", or "*." and the extension.
std::string file_pattern(const char* extension);

// Names starting with a dot stay out of the list, except "." and "..".
bool hidden_name(const std::string& name);

// Appends an entry while the list holds fewer than `limit`; false when full.
bool add_entry(FileEntry* list, int& count, int limit, const std::string& name, int kind);

// Byte order of the names as the directory search of old showed them, in
// capitals ("[" then follows every letter, so the drives come after the
// names); names equal but for case in plain byte order.
int compare_names(const std::string& a, const std::string& b);

// Sorts by compare_names, kinds moving with their names: for each position
// the smallest name from there on (the first on ties) is swapped in.
void sort_entries(FileEntry* list, int count);
