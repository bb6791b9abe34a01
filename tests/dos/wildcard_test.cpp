/*
 * Runs a table of pattern and name pairs through dos_wildcard_match and compares each result with
 * the row's match. The rows fix that letter case is ignored, that a longer name splits at its last
 * dot (x.y.smp has the extension smp), and that a pattern without a dot accepts no extension.
 */
#include <gtest/gtest.h>

#include "machine/dos/wildcard.h"

TEST(Wildcard, DosPatternsOverWholeNames)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "WAVE.SMP", true},
        {"*.*", "README", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.*", ".profile", true},
        {"*.SMP", "wave.smp", true},
        {"*.SMP", "Wave.Smp", true},
        {"*.SMP", "wave.wav", false},
        {"*.SMP", "smp", false},
        {"*.smp", "a very long sample name.smp", true},
        {"*.SMP", "x.y.smp", true},
        {"*.SMP", "x.smp.wav", false},
        {"*.", "README", true},
        {"*.", "sub", true},
        {"*.", ".", true},
        {"*.", "..", true},
        {"*.", "a.b", false},
        {"*.", "trailing.", true},
        {"WAVE.SMP", "wave.smp", true},
        {"WAVE.SMP", "wave1.smp", false},
        {"?", "a", true},
        {"?", "ab", false},
        {"???.SMP", "ab.smp", true},
        {"???.SMP", "abcd.smp", false},
        {"A?C.*", "abc.x", true},
        {"A?C.*", "ac.x", false},
        {"*X.SMP", "boxx.smp", true},
        {"*.S*", "a.smp", true},
        {"*.S*", "a.wav", false},
        {"*", "noext", true},
        {"*", "with.ext", false},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the message names the failing pair.
    for (const Case& c : cases)
        EXPECT_EQ(dos_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}
