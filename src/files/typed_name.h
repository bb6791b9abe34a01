// The name typed when saving: which keys it takes and the name it makes.
#pragma once
#include <string>

constexpr int TYPED_MAX = 8;   // characters of a typed base name

// Characters a file name may hold, so that a typed name stays a plain name
// in the current directory: printable ASCII without "/", "\", ":", the
// search wildcards "*" and "?", and without "." (the extension is always
// the configured one).
bool name_char_allowed(int key);

// The typed base name, ".", and the configured extension.
std::string save_name(const std::string& typed, const char* extension);
