/*
 * Shortens a string to a character count, keeping its start or its end.
 */
#include "core/text_fit.h"

std::string fit_head(const std::string& text, std::size_t chars)
{
    return text.size() <= chars ? text : text.substr(0, chars);
}

std::string fit_tail(const std::string& text, std::size_t chars)
{
    if (text.size() <= chars) return text;
    // No room for dots plus text: "abcdef" cut to 3 gives "def".
    if (chars <= 3) return text.substr(text.size() - chars);
    return "..." + text.substr(text.size() - (chars - 3));
}
