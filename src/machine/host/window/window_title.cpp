/*
 * Hands the whole title to safe_text() and returns its result.
 */
#include "machine/host/window/window_title.h"

#include "machine/safe_text.h"

std::string desktop_title(const std::string& title) { return safe_text(title); }
