// The settings file as bytes: the nineteen lines built from the settings
// in memory, and read back into them. No device is touched here.
#pragma once
#include <string>

// The file's bytes for the current settings, with CR LF line ends.
std::string config_text();

// Reads the settings from the file's bytes. Whatever the file lacks or
// holds in a form that cannot be used keeps its value in memory.
void read_config_text(const std::string& bytes);

// A character the extension editor stores: "0" to "z" or "*", never the
// path separator.
bool ext_char_allowed(int c);
