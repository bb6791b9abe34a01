// The program's title as a desktop shows it: valid UTF-8 without control
// characters. Those, and bytes that are no UTF-8, are shown as \x1B and the
// like, as the terminal's copy of console text shows them.
#pragma once
#include <string>

std::string desktop_title(const std::string& title);
