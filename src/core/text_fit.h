// Cutting texts to what fits where they are drawn. Only the drawn copy is
// cut; the name or path itself stays whole.
#pragma once
#include <string>

// The first `chars` characters.
std::string fit_head(const std::string& text, std::size_t chars);
// The text when it fits, else "..." and its last characters, `chars` in all.
std::string fit_tail(const std::string& text, std::size_t chars);
