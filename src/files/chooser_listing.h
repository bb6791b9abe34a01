// Reading the current directory into the chooser's list.
#pragma once
#include "files/chooser_list.h"

// Lists files (mode 1) matching `extension`, then directories, then the
// drives, sorted; the files and directories leave room for the drives.
// Returns the number of entries, or -1 when the directory cannot be read
// or holds nothing at all.
int list_directory(FileEntry* list, int mode, const char* extension, int drives);

// True when the current directory of the current drive can be listed.
bool directory_lists();
