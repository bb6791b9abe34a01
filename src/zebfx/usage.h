// What zebfx prints for --help, --version and --list.
#pragma once
#include <string>

std::string usage_text();   // the README's usage block, as it stands there
std::string version_text();
std::string list_text();   // every effect and patch setting: its range, default and unit
