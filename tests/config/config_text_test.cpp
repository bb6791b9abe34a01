// The settings file's bytes: what the writer puts out and what the reader
// makes of good and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/scripted_program.h"
#include "config/config_text.h"
#include "core/state/state.h"

namespace {

// Every setting the file holds, for comparing memory before and after.
struct Settings {
    int dac, mode;
    signed char colors[14];
    signed char disk;
    std::string dir, ext;
    // The defaulted comparison takes in each member, the array element by element, so a setting
    // added here is checked as soon as current() fills it.
    bool operator==(const Settings&) const = default;
};

Settings current()
{
    return {dac_mode,
            sample_mode,
            {mouse_color, wave_color, menu_background, menu_text_color, menu_border_color, selection_bar_color,
             highlight_text, cursor_color, scope_background, scope_grid_color, status_text_color, status_color,
             main_background_color, mode_color},
            config_disk,
            config_dir,
            sample_ext};
}

// A set that differs from the initial values in every field.
void set_unusual()
{
    // No value may equal the initial one: a line that was never read would then look the same as
    // one that was.
    dac_mode = 3;
    sample_mode = 1;
    mouse_color = -3;
    wave_color = 12;
    menu_background = -16;
    menu_text_color = 0;
    menu_border_color = 1;
    // This and the next value are the two ends of a signed char, so the text form has to carry the
    // sign and three digits.
    selection_bar_color = -128;
    highlight_text = 127;
    cursor_color = 5;
    scope_background = 6;
    scope_grid_color = 7;
    status_text_color = 9;
    status_color = 10;
    main_background_color = -1;
    mode_color = 11;
    config_disk = 3;
    std::strcpy(config_dir, "SAMPLES\\DRUMS");
    std::strcpy(sample_ext, "WAV");
}

std::vector<std::string> split_lines(const std::string& text)
{
    // Each piece keeps its line end, so joining the pieces gives the text back. Anything after the
    // last CR LF is dropped.
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = text.find("\r\n", start)) != std::string::npos) {
        lines.push_back(text.substr(start, end + 2 - start));
        start = end + 2;
    }
    return lines;
}

using ConfigText = FreshState;

TEST_F(ConfigText, WritesNineteenLinesWithRawDriveByteAndSignedColours)
{
    set_unusual();
    // Drive 2 goes out as the single byte 02h, not as the digit "2", and the empty directory still
    // takes up a line of its own.
    config_disk = 2;
    config_dir[0] = '\0';
    std::string expected =
        "3\r\n1\r\n-3\r\n12\r\n-16\r\n0\r\n1\r\n-128\r\n127\r\n5\r\n6\r\n7\r\n9\r\n10\r\n-1\r\n11\r\n"
        "\x02\r\n\r\nWAV\r\n";
    EXPECT_EQ(config_text(), expected);
}

TEST_F(ConfigText, InitialSettingsAreWrittenAsTheTableGivesThem)
{
    std::string expected = "0\r\n0\r\n15\r\n2\r\n9\r\n15\r\n7\r\n15\r\n15\r\n4\r\n0\r\n8\r\n3\r\n14\r\n8\r\n9\r\n"
                           "\x02\r\n\\\r\nSMP\r\n";
    EXPECT_EQ(config_text(), expected);
}

TEST_F(ConfigText, RoundTripGivesBackEveryValue)
{
    struct Case {
        signed char disk;
        std::string dir;
    };
    const Case cases[] = {
        {2, ""},                               // root of C:, drive byte 02h
        {0, "A"},                              // drive byte 00h
        {10, "X"},                             // drive byte is a line feed
        {13, "Y"},                             // drive byte is a carriage return
        {25, std::string(600, 'd')},           // far longer than the old 49 characters
        {3, std::string(DIR_TEXT - 1, 'e')},   // the longest that fits
        {2, "MY SAMPLES\\OLD ONES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.disk));
        set_unusual();
        config_disk = c.disk;
        std::strcpy(config_dir, c.dir.c_str());
        Settings written = current();
        // The bytes are taken before the reset, so what is compared afterwards can only have come
        // from the text.
        std::string bytes = config_text();
        reset_state();
        read_config_text(bytes);
        EXPECT_EQ(current(), written);
    }
}

TEST_F(ConfigText, EmptyFileKeepsEverything)
{
    Settings before = current();
    read_config_text("");
    EXPECT_EQ(current(), before);
}

TEST_F(ConfigText, FileEndingEarlyKeepsTheRemainingValues)
{
    set_unusual();
    Settings written = current();
    std::vector<std::string> lines = split_lines(config_text());
    ASSERT_EQ(lines.size(), 19u);
    reset_state();
    Settings initial = current();

    // Expected settings when the file holds only its first n lines.
    auto expect_after = [&](int n) {
        Settings s = initial;
        if (n >= 1) s.dac = written.dac;
        if (n >= 2) s.mode = written.mode;
        for (int i = 0; i < 14; ++i)
            if (n >= 3 + i) s.colors[i] = written.colors[i];
        if (n >= 17) s.disk = written.disk;
        if (n >= 18) s.dir = written.dir;
        if (n >= 19) s.ext = written.ext;
        return s;
    };
    for (int n = 0; n <= 19; ++n) {
        SCOPED_TRACE(n);
        std::string head;
        for (int i = 0; i < n; ++i) head += lines[i];
        for (bool cut_line_end : {false, true}) {
            std::string bytes = head;
            // A last line without its CR LF must still count as a value. With n = 0 there is
            // nothing to cut, and the subtraction would wrap around.
            if (cut_line_end && n > 0) bytes.resize(bytes.size() - 2);
            reset_state();
            read_config_text(bytes);
            EXPECT_EQ(current(), expect_after(n)) << "line end cut: " << cut_line_end;
        }
    }
}

// The file with one line replaced.
std::string with_line(int number, const std::string& text)
{
    // The reset means the other eighteen lines hold the initial values, and it also changes the
    // caller's settings: a test that wants a different starting value must set it after this call.
    // Line numbers count from 1.
    reset_state();
    std::vector<std::string> lines = split_lines(config_text());
    lines[number - 1] = text + "\r\n";
    std::string bytes;
    for (const std::string& l : lines) bytes += l;
    return bytes;
}

TEST_F(ConfigText, NumbersThatCannotBeReadKeepTheirValue)
{
    struct Case {
        const char* line;
        int colour;
    };   // line 3, mouse_color, initially 15
    // A number must fill its line apart from blanks around it and fit an int; 2147483648 is one
    // too many. What fits is then cut to a signed char: 300 is 256 + 44 and gives 44, while the
    // lowest int has a zero low byte.
    const Case cases[] = {
        {"abc", 15},        {"", 15},   {"12x", 15}, {"--3", 15}, {"- 3", 15},    {"99999999999", 15},
        {"2147483648", 15}, {" 7 ", 7}, {"+4", 4},   {"-3", -3},  {"\t-14", -14}, {"300", 44},   // the low byte
        {"-2147483648", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string bytes = with_line(3, c.line);
        reset_state();
        read_config_text(bytes);
        EXPECT_EQ(mouse_color, c.colour);
        EXPECT_EQ(wave_color, 2);   // the next line is still read
        EXPECT_STREQ(sample_ext, "SMP");
    }
}

TEST_F(ConfigText, DeviceAndModeOutsideTheirRangeBecomeZero)
{
    struct Case {
        int line;
        const char* text;
        int dac, mode;
    };
    // Unlike a bad colour, a number out of range here does not keep the old value: device 9 turns
    // the 2 set below into 0, and mode 2 turns 1 into 0.
    const Case cases[] = {
        {1, "9", 0, 0}, {1, "-1", 0, 0}, {1, "5", 5, 0},  {1, "4", 4, 0},
        {2, "1", 0, 1}, {2, "2", 0, 0},  {2, "-1", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
        std::string bytes = with_line(c.line, c.text);
        dac_mode = 2;   // not what the file holds
        sample_mode = 1;
        if (c.line == 1) sample_mode = 0;
        if (c.line == 2) dac_mode = 0;
        read_config_text(bytes);
        EXPECT_EQ(dac_mode, c.dac);
        EXPECT_EQ(sample_mode, c.mode);
    }
}

TEST_F(ConfigText, OverlongAndUnsafeTextFields)
{
    struct Case {
        int line;
        std::string text;
        std::string dir, ext;
    };
    const std::string fits(DIR_TEXT - 1, 'f');
    // DIR_TEXT counts the closing zero, so one character less is the longest directory. The
    // extension is cut to three characters before it is checked: "ABC\..\X" passes as "ABC", but
    // "AB/" still has its separator and is refused whole. The literal with 01h is split because
    // the hex escape would otherwise swallow the B.
    const Case cases[] = {
        {18, fits, fits, "SMP"},
        {18, std::string(DIR_TEXT, 'g'), "\\", "SMP"},   // cannot be held: kept
        {18, std::string(100000, 'h'), "\\", "SMP"},
        {19, "ABCDEF", "\\", "ABC"},   // cut to three
        {19, "wa", "\\", "wa"},
        {19, "", "\\", ""},
        {19, "A\\B", "\\", "SMP"},   // separators refused
        {19, "../", "\\", "SMP"},
        {19, "AB/", "\\", "SMP"},
        {19, "ABC\\..\\X", "\\", "ABC"},   // cut first, then safe
        {19,
         std::string("A\x01"
                     "B"),
         "\\", "SMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ": " + c.text.substr(0, 20));
        std::string bytes = with_line(c.line, c.text);
        read_config_text(bytes);
        EXPECT_EQ(std::string(config_dir), c.dir);
        EXPECT_EQ(std::string(sample_ext), c.ext);
        EXPECT_EQ(config_disk, 2);
    }
}

TEST_F(ConfigText, OverlongNumberLineIsNotAValue)
{
    std::string bytes = with_line(4, std::string(5000, '7'));
    read_config_text(bytes);
    // The 5000 digits must be consumed as one line. If the reader stopped partway, the leftover
    // digits would be taken for the next setting, menu_background.
    EXPECT_EQ(wave_color, 2);
    EXPECT_EQ(menu_background, 9);
}

TEST_F(ConfigText, DriveByteOutsideTheDrivesKeepsTheDrive)
{
    // The drive is a raw number, so the letter C is 67 and refused; 1Bh is 27, while the round
    // trip above accepts 25.
    for (char byte : {'C', '\x7f', '\xff', '\x1b'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(byte)));
        std::string bytes = with_line(17, std::string(1, byte));
        // Set after with_line(), which puts the drive back to 2; a 4 at the end shows the value in
        // memory was kept rather than reset.
        config_disk = 4;
        read_config_text(bytes);
        EXPECT_EQ(config_disk, 4);
        EXPECT_STREQ(config_dir, "\\");   // the lines after it are read as usual
        EXPECT_STREQ(sample_ext, "SMP");
    }
}

TEST_F(ConfigText, LineFeedOnlyFileReadsLikeTheWrittenOne)
{
    set_unusual();
    Settings written = current();
    std::string bytes = config_text(), unix_text;
    // Only a CR directly before an LF is left out, so "3\r\n" becomes "3\n".
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) unix_text += bytes[i];
    reset_state();
    read_config_text(unix_text);
    EXPECT_EQ(current(), written);
}

TEST_F(ConfigText, CtrlZEndsTheText)
{
    set_unusual();
    std::vector<std::string> lines = split_lines(config_text());
    std::string bytes = lines[0] + lines[1] + "\x1a" + lines[2];
    reset_state();
    read_config_text(bytes);
    EXPECT_EQ(dac_mode, 3);
    EXPECT_EQ(sample_mode, 1);
    EXPECT_EQ(mouse_color, 15);
}

TEST_F(ConfigText, ExtensionEditorCharacters)
{
    for (int c = 0; c < 256; ++c) {
        // In ASCII the range from '0' to 'z' leaves out '.' and '/', which come just before '0',
        // but includes the backslash, hence its exception. '*' lies below the range and is let in
        // separately.
        bool expected = (c >= '0' && c <= 'z' && c != '\\') || c == '*';
        EXPECT_EQ(ext_char_allowed(c), expected) << c;
    }
}

}   // namespace
