#pragma once
// Lists files (mode 1) or only directories and drives; result gets the name or "".
// The name is the host's, whole: `result` must hold NAME_TEXT bytes (core/state/state.h).
void get_file_name(char* result, int mode, const char* extension);
