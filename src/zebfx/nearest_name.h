// Names on the command line: numbers as zebfx reads them and checks them,
// names matched by one rule, and the name near one that is in none.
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
// Lower case, without spaces, dashes and underscores: what every name
// (effect, patch setting, patch type) is matched by.
std::string name_key(const std::string& name);
// True when `a` and `b` are the same name by that rule.
bool same_name(const std::string& a, const std::string& b);
// The name of `names` near `wanted`, or "" when none is: one that begins
// with it when at least three letters were typed (the shortest first);
// else one at most an edit away for every four letters of the longer of
// the two (at least one edit; a letter put in, left out or changed, or two
// neighbours swapped), the fewest edits first, the first of equals.
std::string nearest_name(const std::string& wanted, const std::vector<std::string>& names);
// "; the nearest is NAME" for nearest_name, "" when no name is near.
std::string nearest_hint(const std::string& wanted, const std::vector<std::string>& names);
