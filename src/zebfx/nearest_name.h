// Names on the command line: numbers as zebfx reads them, and the nearest
// of a set of names to one that is in none.
#pragma once
#include <string>
#include <vector>

// A whole decimal number, sign allowed, in the range of int.
bool parse_number(const std::string& text, int& value);
// Lower case, without spaces, dashes and underscores: what names are matched by.
std::string name_key(const std::string& name);
// The name of `names` nearest to `wanted`: the shortest that begins with it,
// or else the one fewest edits away (the first of equals).
std::string nearest_name(const std::string& wanted, const std::vector<std::string>& names);
