#pragma once
// Lists files (mode 1) or only directories and drives; result gets the name or "".
void get_file_name(char* result, int mode, const char* extension);
