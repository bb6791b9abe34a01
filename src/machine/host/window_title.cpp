#include "machine/host/window_title.h"

#include <cstdio>

namespace {

void escape(std::string& out, unsigned char byte)
{
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    out += text;
}

// The length of the UTF-8 sequence starting at `at` (0: none), counting only
// shortest forms of code points up to U+10FFFF, surrogates left out.
std::size_t sequence_length(const std::string& s, std::size_t at)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(at);
    std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (n == 0 || at + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(at + i) & 0xC0) != 0x80) return 0;
    const unsigned char second = b(at + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;    // overlong
    if (lead == 0xED && second >= 0xA0) return 0;   // a surrogate
    if (lead == 0xF0 && second < 0x90) return 0;    // overlong
    if (lead == 0xF4 && second >= 0x90) return 0;   // past U+10FFFF
    return n;
}

}   // namespace

std::string desktop_title(const std::string& title)
{
    std::string out;
    for (std::size_t at = 0; at < title.size();) {
        const unsigned char c = static_cast<unsigned char>(title[at]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++at;
            continue;
        }
        const std::size_t n = c >= 0x80 ? sequence_length(title, at) : 0;
        // The C1 controls, U+0080 to U+009F, are C2 80 to C2 9F.
        const bool control = n == 2 && c == 0xC2 && static_cast<unsigned char>(title[at + 1]) < 0xA0;
        if (n == 0 || control) {
            for (std::size_t i = 0; i < (control ? 2 : 1); ++i) escape(out, static_cast<unsigned char>(title[at + i]));
            at += control ? 2 : 1;
            continue;
        }
        out.append(title, at, n);
        at += n;
    }
    return out;
}
