// Names on the command line: numbers as zebfx reads them and checks them,
// and the nearest of a set of names to one that is in none.
#pragma once
#include <string>
#include <vector>

// A whole decimal number, sign allowed, in the range of int.
bool parse_number(const std::string& text, int& value);
// "(LOWEST to HIGHEST)", as the messages give a range.
std::string range_text(int lowest, int highest);
// `text` as a number from lowest to highest; otherwise a usage error
// "WORD: not a number (...)" or "WORD: out of range (...)".
int number_in(const std::string& word, const std::string& text, int lowest, int highest);
// Lower case, without spaces, dashes and underscores: what names are matched by.
std::string name_key(const std::string& name);
// The name of `names` nearest to `wanted`: the shortest that begins with it,
// or else the one fewest edits away (the first of equals).
std::string nearest_name(const std::string& wanted, const std::vector<std::string>& names);
