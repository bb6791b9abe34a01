#include "machine/safe_text.h"

namespace {

void escape(std::string& out, unsigned char byte)
{
    static const char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[byte >> 4];
    out += hex[byte & 15];
}

// The length of the UTF-8 sequence starting at `at` (0: none), counting only
// shortest forms of code points up to U+10FFFF, surrogates left out.
std::size_t sequence_length(std::string_view s, std::size_t at)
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

std::string safe_text(std::string_view text, bool keep_line_ends)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if ((c >= 0x20 && c < 0x7F) || (c == '\n' && keep_line_ends)) {
            out += static_cast<char>(c);
            ++at;
            continue;
        }
        const std::size_t n = c >= 0x80 ? sequence_length(text, at) : 0;
        // The C1 controls are C2 80 to C2 9F.
        const bool control = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (n == 0 || control) {
            const std::size_t bytes = control ? 2 : 1;
            for (std::size_t i = 0; i < bytes; ++i) escape(out, static_cast<unsigned char>(text[at + i]));
            at += bytes;
            continue;
        }
        out.append(text, at, n);
        at += n;
    }
    return out;
}
