// Text from outside (names of files, arguments) made safe to show on a
// terminal or a desktop's title bar: valid UTF-8 without control
// characters. Control bytes (below 20h, 7Fh), the C1 controls (U+0080 to
// U+009F, which some terminals obey like ESC [) and bytes that are no
// UTF-8 are written as "\x1B" and the like, so that a name can neither
// steer the terminal nor pass for text of another line.
#pragma once
#include <string>
#include <string_view>

// `keep_line_ends`: "\n" stays a line end (console text, written in lines);
// otherwise it is escaped too (one line that shows a name).
std::string safe_text(std::string_view text, bool keep_line_ends = false);
