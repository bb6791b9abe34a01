// Drawing the file chooser: boxes, scroll bar, path, rows and thumb.
#pragma once
#include <string>

#include "files/chooser_list.h"
#include "files/scroll_thumb.h"

constexpr int ROWS = 10;

void draw_chooser_frame(const std::string& path);
void draw_path(const std::string& path);
void erase_path(const std::string& path);                    // text and shadow in the background
void draw_rows(const FileEntry* list, int count, int top);   // clears the list first
void draw_thumb(const ScrollThumb& thumb, int color);
