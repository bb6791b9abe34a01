// The title a desktop is given for the program's: names of the host's
// files are shown whole where they are UTF-8, and can neither steer a
// terminal-like title bar nor hand the desktop bytes that are no UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "machine/host/window/window_title.h"

TEST(WindowTitle, ControlsAndBytesThatAreNoUtf8AreShownEscaped)
{
    struct Case {
        std::string title, shown;
    };
    const Case cases[] = {
        {"ZEB - song.wav", "ZEB - song.wav"},
        {"ZEB - Stra\xC3\x9F"
         "e \xE2\x99\xAA \xF0\x9F\x8E\xB5.smp",
         "ZEB - Stra\xC3\x9F"
         "e \xE2\x99\xAA \xF0\x9F\x8E\xB5.smp"},
        {"ZEB - \x1B]0;owned\x07.smp", "ZEB - \\x1B]0;owned\\x07.smp"},
        {"a\tb\x7F", "a\\x09b\\x7F"},
        {"C1 \xC2\x9B"
         "2J, NBSP \xC2\xA0",
         "C1 \\xC2\\x9B2J, NBSP \xC2\xA0"},
        {"latin-1 \xE9t\xE9", "latin-1 \\xE9t\\xE9"},
        {"overlong \xC0\xAF \xE0\x80\xAF \xF0\x80\x80\xAF", "overlong \\xC0\\xAF \\xE0\\x80\\xAF \\xF0\\x80\\x80\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF \\xF4\\x90\\x80\\x80"},
        {"cut short \xE2\x99", "cut short \\xE2\\x99"},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop_title(c.title), c.shown) << c.title;
}
