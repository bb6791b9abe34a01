// DOS wildcard patterns over whole host names: "*.*", "*.SMP", "*.", "?".
// Name and pattern are split at their last dot into a base and an
// extension ("." and ".." have no extension), and each part is matched on
// its own without regard to case: "*" takes any run of characters, "?" one
// character or none at the end of the part. A pattern without a dot asks
// for names without an extension.
#pragma once
#include <string>

bool dos_wildcard_match(const std::string& pattern, const std::string& name);
