/*
 * Filters typed keys and builds the file name; save_name checks nothing, so keys must pass
 * name_char_allowed first.
 */
#include "files/typed_name.h"

bool name_char_allowed(int key)
{
    if (key < 0x20 || key > 0x7E) return false;
    switch (key) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '.': return false;
    default: return true;
    }
}

std::string save_name(const std::string& typed, const char* extension) { return typed + "." + extension; }
