/*
 * Turns the settings in the shared state into the bytes of the settings file and back. The writer
 * builds plain lines and expands their ends last; the reader undoes the line ends first, then
 * takes the lines in the same order. The lines carry no names, so place alone tells which setting
 * a line holds, and both directions must change together.
 */
#include "config/config_text.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/state/state.h"

namespace {

// Text-mode output: every line feed goes out as CR LF.
std::string to_dos_text(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 32);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Text-mode input: CR LF comes in as a line feed, Ctrl-Z ends the text.
std::string from_dos_text(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\x1a') break;
        // A CR with no line feed after it is kept: drive 13 goes out as CR CR LF and comes back as
        // CR LF, its own byte intact.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += c;
    }
    return out;
}

// Walks the text line by line; a last line without a line end still counts.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    bool next(std::string_view& line)
    {
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }
    // One character whatever its code, then the rest of its line.
    bool next_char(unsigned char& c)
    {
        if (pos_ >= text_.size()) return false;
        // The byte may itself be a line feed: drive 10 and its line end read as two line feeds,
        // which next() would take for an empty line.
        c = static_cast<unsigned char>(text_[pos_++]);
        std::string_view rest;
        next(rest);
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// A decimal number with an optional sign, blanks allowed around it.
bool parse_number(std::string_view line, int& value)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t i = 0, n = line.size();
    while (i < n && blank(line[i])) ++i;
    while (n > i && blank(line[n - 1])) --n;
    bool negative = false;
    if (i < n && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    if (i == n) return false;
    long long v = 0;
    for (; i < n; ++i) {
        if (line[i] < '0' || line[i] > '9') return false;
        v = v * 10 + (line[i] - '0');
        // Tested after each digit, so v cannot overflow however long the line is. 2147483648
        // passes here because a minus sign makes it valid; without one it is refused below.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return false;
    value = static_cast<int>(v);
    return true;
}

// The order is that of the file's lines three to sixteen; moving an entry would give the colours
// in existing files to other settings.
signed char* const color_lines[] = {
    &mouse_color,         &wave_color,     &menu_background,       &menu_text_color,  &menu_border_color,
    &selection_bar_color, &highlight_text, &cursor_color,          &scope_background, &scope_grid_color,
    &status_text_color,   &status_color,   &main_background_color, &mode_color,
};

constexpr int DRIVES = 26;   // A: to Z:

}   // namespace

// The slash, 2Fh, lies just below the range, so only the backslash, 5Ch, has to be taken out of
// it.
bool ext_char_allowed(int c) { return ((c >= 0x30 && c <= 0x7A) || c == '*') && c != '\\'; }

std::string config_text()
{
    std::string text;
    char line[32];
    std::snprintf(line, sizeof line, "%d\n%d\n", dac_mode, sample_mode);
    text += line;
    for (signed char* color : color_lines) {
        std::snprintf(line, sizeof line, "%d\n", static_cast<int>(*color));
        text += line;
    }
    // One raw byte, not digits: C: is 2. Z: is 25, just below Ctrl-Z, 26, which would end the text
    // on reading.
    text += static_cast<char>(config_disk);
    text += '\n';
    text += config_dir;
    text += '\n';
    text += sample_ext;
    text += '\n';
    return to_dos_text(text);
}

void read_config_text(const std::string& bytes)
{
    const std::string text = from_dos_text(bytes);
    Lines lines(text);
    std::string_view line;
    int value;

    if (!lines.next(line)) return;
    // A number out of range gives 0, but a line that is no number changes nothing: "7" sets 0, "x"
    // keeps the mode.
    if (parse_number(line, value)) dac_mode = (value >= 0 && value <= 5) ? value : 0;
    if (!lines.next(line)) return;
    if (parse_number(line, value)) sample_mode = (value == 0 || value == 1) ? value : 0;
    for (signed char* color : color_lines) {
        if (!lines.next(line)) return;
        if (parse_number(line, value)) *color = static_cast<signed char>(value);
    }

    unsigned char drive;
    if (!lines.next_char(drive)) return;
    if (drive < DRIVES) config_disk = static_cast<signed char>(drive);

    if (!lines.next(line)) return;
    // A directory that does not fit is not cut: a cut path names another one.
    if (line.size() < sizeof config_dir) {
        std::memcpy(config_dir, line.data(), line.size());
        config_dir[line.size()] = '\0';
    }

    if (!lines.next(line)) return;
    // Unlike the directory, a longer extension is cut to three characters; an empty line gives an
    // empty extension.
    std::string_view ext = line.substr(0, 3);
    bool usable = true;
    for (char c : ext)
        if (c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20) usable = false;
    if (usable) {
        std::memcpy(sample_ext, ext.data(), ext.size());
        sample_ext[ext.size()] = '\0';
    }
}
