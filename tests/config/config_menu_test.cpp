// The configuration panel, the device menu and the colours menu, used as a
// user uses them: clicks and keys through the scripted host, then the
// screen, the settings file and the program's variables.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../support/editor_rig.h"
#include "../support/file_scan.h"
#include "../support/root_reading.h"
#include "../support/screen_text.h"
#include "core/state/state.h"
#include "machine/host/script/script_host.h"

namespace fs = std::filesystem;

namespace {
using dos_paths::dos_dir;
using file_scan::mode_of;
using file_scan::names_in;
using file_scan::take_back;
using rig::Menu;

// Rows of the configuration panel.
constexpr int PANEL_X = rig::MENU_X;
// The height of each entry is looked up by its label, so these strings have to match the labels
// that rig::menu_y knows.
const int SAMPLE_PATH = rig::menu_y(Menu::configure, "Sample path"),
          SAMPLE_MODE = rig::menu_y(Menu::configure, "Sample mode"),
          EXTENSION = rig::menu_y(Menu::configure, "Sample Extension"),
          DEVICE = rig::menu_y(Menu::configure, "Sound device"), COLORS = rig::menu_y(Menu::configure, "Colors"),
          PANEL_QUIT = rig::menu_y(Menu::configure, "Quit");
// The device menu: one row per device code, "Quit" after them.
constexpr int DEVICE_X = rig::MENU_X;
// Codes 0 to 5 are the devices, with the same numbers as dac_mode; 6 is the "Quit" row after them.
int device_row(int code) { return rig::menu_y(Menu::device, code); }
// The port list of the Sound Blaster.
constexpr int PORT_X = 85;
// Rows are 10 pixels apart: port_row(2) is 326, the row of 240h.
int port_row(int i) { return 306 + 10 * i; }
// The colours menu.
constexpr int COLOR_X = 60;
// The order is that of the rows on the screen and gives their heights. It is not the order of
// lines in zeb.cfg: SCOPE_BG is 7 here, but its value is at index 10 of the file's lines.
enum Row {
    MOUSE,
    WAVE,
    MENU_BG,
    MENU_TEXT,
    BORDER,
    HIGHLIGHT,
    CURSOR,
    SCOPE_BG,
    GRID,
    STATUS_TEXT,
    PROMPT,
    MAIN_BG,
    MODES
};
// The height to click for a row: MAIN_BG is 11, so 309 + 110 = 419.
int color_row(int row) { return 309 + 10 * row; }
constexpr int USE_NEW_COLORS = 440, LOAD_COLORS = 459;
// "Default" lies at nearly the same height as LOAD_COLORS, so it is the x, 160 against 60, that
// tells the two apart.
constexpr int DEFAULT_X = 160, DEFAULT_Y = 458;
// The height at which a row's colour sample is read, at x 180: SCOPE_BG is 7, so 307 + 70 = 377.
int swatch_y(int row) { return 307 + 10 * row; }

// Splits at each CR LF and drops whatever follows the last one, so a line counts only when it is
// ended. Empty lines are kept, which keeps the indexes steady: counted from 0, the drive byte is
// at 16 and the sample directory at 17.
std::vector<std::string> file_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = bytes.find("\r\n", start)) != std::string::npos) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Counts occurrences that do not overlap, as the search goes on behind each one found. The part
// must not be empty, or the search would stay where it is and not end.
std::size_t times(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class ConfigMenus : public rig::Editor {
protected:
    ConfigMenus() : rig::Editor("zeb_menu") {}
    const fs::path dir = start;

    // A machine that starts in the test's directory. Without a Sound Blaster its port is 0, the
    // value sb_port then shows; without LPT2 the devices 1, 3 and 4 are refused.
    MachineConfig machine(bool sound_blaster = true, bool lpt2 = true)
    {
        MachineConfig c = test_config(dir.string());
        c.sound_blaster_port = sound_blaster ? 0x220 : 0;
        c.lpt2_present = lpt2;
        return c;
    }

    void click(int x, int y) { host->click(x, y); }
    void open_panel() { click(rig::MENU_X, rig::menu_y(Menu::main, "Configure...")); }
    void quit_panel() { click(PANEL_X, PANEL_QUIT); }
    // "Quit" asks for confirmation, so a second click answers yes before the exit is waited for. A
    // failed assertion here leaves only this helper, and the test that called it goes on.
    void quit_program()
    {
        click(rig::MENU_X, rig::menu_y(Menu::main, "Quit"));
        click(rig::YES_X, rig::ANSWER_Y);
        ASSERT_TRUE(host->wait_exit());
    }
    // Types into the extension editor and ends with Enter. In keys, '<' and '>' stand for the left
    // and right arrows, sent as character 0 with scan code 4Bh or 4Dh. Waiting after each key
    // means that the editor has dealt with it before the next one comes.
    void type_extension(const std::string& keys)
    {
        click(PANEL_X, EXTENSION);
        for (char k : keys) {
            if (k == '<')
                host->key(0, 0x4B);
            else if (k == '>')
                host->key(0, 0x4D);
            else
                host->key(static_cast<unsigned char>(k));
            ASSERT_TRUE(host->wait_idle());
        }
        host->key(13);
        ASSERT_TRUE(host->wait_idle());
    }

    // Pixels of `color` in a rectangle, both corners included.
    int count(int left, int top, int right, int bottom, int color)
    {
        // The screen is one byte per pixel, 640 to a row. The colour is compared as given, so a
        // setting that may be negative or above 15 has to be masked by the caller: -2 & 15 is 14.
        std::vector<uint8_t> s = host->screen();
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += s[y * 640 + x] == color;
        return n;
    }
    // The mode text of the panel reads "AMIGA samples" (longer than "PC samples").
    bool panel_shows_amiga() { return count(252, 380, 275, 387, highlight_text & 15) > 0; }
    // Looks where the text of either mode reaches, so it is true for both. Only together with
    // panel_shows_amiga() being false does it mean PC samples, and not an empty row.
    bool panel_shows_mode() { return count(170, 380, 250, 387, highlight_text & 15) > 0; }
    // The device menu is open while its top shows above the panel.
    bool device_menu_open() { return host->pixel(180, 312) == (menu_background & 15); }
};

TEST_F(ConfigMenus, NoFileGivesTheTableColoursOnScreen)
{
    run_editor(machine(false));
    EXPECT_NE(host->output().find("error opening ZEB.CFG"), std::string::npos);
    EXPECT_EQ(config_disk, 2);
    // After the whole start-up, config_dir names the start directory; auto_config() alone leaves
    // it at the root when there is no file.
    EXPECT_EQ(std::string(config_dir), dos_dir(dir));   // the start directory
    EXPECT_EQ(dac_mode, 0);
    EXPECT_EQ(host->pixel(5, 5), 0);       // black scope
    EXPECT_EQ(host->pixel(600, 470), 8);   // dark grey lower panel
    EXPECT_EQ(host->pixel(12, 292), 9);    // light blue main menu
}

TEST_F(ConfigMenus, DevicesOnLpt2AreRefusedWithoutLpt2)
{
    run_editor(machine(false, false));
    open_panel();
    click(PANEL_X, DEVICE);
    ASSERT_TRUE(device_menu_open());
    // Devices 1, 3 and 4 need LPT2 and 5 needs a card, and this machine has neither. A refusal
    // leaves the menu open, so the loop clicks on without opening it again.
    for (int code : {1, 3, 4, 5}) {
        click(DEVICE_X, device_row(code));
        EXPECT_EQ(dac_mode, 0) << code;
        EXPECT_TRUE(device_menu_open()) << code;
    }
    click(DEVICE_X, device_row(2));   // "Stereo DAC LPT1"
    EXPECT_EQ(dac_mode, 2);
    EXPECT_FALSE(device_menu_open());
    click(PANEL_X, DEVICE);
    click(DEVICE_X, device_row(6));   // "Quit" changes nothing
    EXPECT_EQ(dac_mode, 2);
    EXPECT_FALSE(device_menu_open());
}

TEST_F(ConfigMenus, DevicesOnLpt2AreTakenWithLpt2)
{
    run_editor(machine(false, true));
    open_panel();
    // A device that is taken closes the menu, so each round opens it anew. 0 comes last, after 4,
    // so that choosing it is a real change and not the value the run began with.
    for (int code : {1, 3, 4, 0}) {
        click(PANEL_X, DEVICE);
        click(DEVICE_X, device_row(code));
        EXPECT_EQ(dac_mode, code);
        EXPECT_FALSE(device_menu_open());
    }
}

TEST_F(ConfigMenus, SoundBlasterPortIsChosenFromTheListAndShown)
{
    run_editor(machine(true));
    EXPECT_EQ(sb_port, 0x220);
    open_panel();
    click(PANEL_X, DEVICE);
    click(DEVICE_X, device_row(0));
    EXPECT_EQ(dac_mode, 0);
    EXPECT_EQ(count(270, 400, 295, 407, highlight_text), 0);   // no port beside other devices

    click(PANEL_X, DEVICE);
    click(DEVICE_X, device_row(5));
    // Clicking device 5 with a card present opens the port list instead of closing the menu; the
    // device and the port are both set once a port is chosen.
    click(PORT_X, port_row(2));   // 240h
    EXPECT_EQ(sb_port, 0x240);
    EXPECT_EQ(dac_mode, 5);
    EXPECT_FALSE(device_menu_open());
    EXPECT_GT(count(270, 400, 295, 407, highlight_text), 0);

    // A press below the list takes its last entry, 0: no card any more,
    // and "SoundBlaster" is then refused.
    click(PANEL_X, DEVICE);
    click(DEVICE_X, device_row(5));
    click(PORT_X, 470);
    EXPECT_EQ(sb_port, 0);
    // The device stays 5 although the port is now 0. The refusal comes only when its row is
    // clicked again, and then the menu stays open and has to be left by "Quit".
    EXPECT_EQ(dac_mode, 5);
    click(PANEL_X, DEVICE);
    click(DEVICE_X, device_row(5));
    EXPECT_TRUE(device_menu_open());
    click(DEVICE_X, device_row(6));
}

TEST_F(ConfigMenus, SoundBlasterIsRefusedWithoutACard)
{
    run_editor(machine(false));
    open_panel();
    click(PANEL_X, DEVICE);
    click(DEVICE_X, device_row(5));
    EXPECT_TRUE(device_menu_open());
    EXPECT_EQ(dac_mode, 0);
    EXPECT_EQ(sb_port, 0);
}

TEST_F(ConfigMenus, ModeSwitchTurnsTheSampleAndTwoSwitchesRestoreIt)
{
    run_editor(machine(false));
    std::vector<uint8_t> before(640);
    // 37 is odd, so the values run through all 256 bytes before they repeat, and 640 of them
    // include each byte at least twice: 11, 48, 85 and so on.
    for (int i = 0; i < 640; ++i) before[i] = static_cast<uint8_t>(i * 37 + 11);
    std::memcpy(smp_wave, before.data(), before.size());
    const uint8_t beyond = smp_wave[640];
    open_panel();
    ASSERT_FALSE(panel_shows_amiga());

    click(PANEL_X, SAMPLE_MODE);
    EXPECT_EQ(sample_mode, 1);
    EXPECT_TRUE(panel_shows_amiga());
    // A switch flips the top bit of each byte, which turns unsigned samples into signed ones and
    // back: 11 becomes 139, and the second switch makes it 11 again.
    for (int i = 0; i < 640; ++i) ASSERT_EQ(smp_wave[i], static_cast<uint8_t>(before[i] ^ 0x80)) << i;
    EXPECT_EQ(smp_wave[640], beyond);   // only the sample's own bytes

    click(PANEL_X, SAMPLE_MODE);
    EXPECT_EQ(sample_mode, 0);
    EXPECT_FALSE(panel_shows_amiga());
    EXPECT_TRUE(panel_shows_mode());
    EXPECT_EQ(std::vector<uint8_t>(smp_wave, smp_wave + 640), before);
}

TEST_F(ConfigMenus, ExtensionEditor)
{
    struct Case {
        const char* keys;
        const char* ext;
    };
    // Keys overwrite the three characters in place, in capitals, and the cursor stops on the
    // third. For "ab<c" it writes A and B, steps back from the third to the second and puts C over
    // B, giving "ACP". The asterisk is below "0" but is taken all the same.
    const Case cases[] = {
        {"abcd", "ABD"},   // the fourth character overwrites the third
        {"wa", "WAP"},
        {"a\\b/c", "ABC"},   // no path separator is taken
        {"x.y z", "XYZ"},    // nor anything outside "0" to "z"
        {"a*", "A*P"},
        {"ab<c", "ACP"},     // back one with the left arrow
        {"<<a>>b", "AMB"},   // arrows stop at the ends
        {"\x1b"
         "q",
         "QMP"},   // Esc is just ignored
    };
    run_editor(machine(false));
    open_panel();
    for (const Case& c : cases) {
        // Set directly, so that each case begins with "SMP" and the letters left over in the
        // results can be told from the typed ones.
        std::strcpy(sample_ext, "SMP");
        type_extension(c.keys);
        EXPECT_STREQ(sample_ext, c.ext) << c.keys;
    }
    // The panel is back and shows the extension.
    EXPECT_GT(count(170, 390, 194, 397, highlight_text), 0);
    EXPECT_EQ(count(240, 360, 445, 385, status_color), 0);
}

TEST_F(ConfigMenus, WavExtensionInAmigaModeMeansPcSamples)
{
    run_editor(machine(false));
    open_panel();
    click(PANEL_X, SAMPLE_MODE);
    ASSERT_TRUE(panel_shows_amiga());
    // Copied after the switch to Amiga and before typing. Here the mode goes back to 0 without
    // flipping the bytes, unlike a click on the mode row, which would turn them again.
    std::vector<uint8_t> turned(smp_wave, smp_wave + 640);
    type_extension("wav");
    EXPECT_STREQ(sample_ext, "WAV");
    EXPECT_EQ(sample_mode, 0);
    EXPECT_FALSE(panel_shows_amiga());
    EXPECT_TRUE(panel_shows_mode());
    EXPECT_EQ(std::vector<uint8_t>(smp_wave, smp_wave + 640), turned);   // the sample is left alone
}

TEST_F(ConfigMenus, SamplePathIsTheDirectoryLeftInTheChooser)
{
    // Enough directories that the chooser's eighth row is one of them.
    for (const char* d : {"A1", "A2", "A3", "A4", "A5", "A6", "DRUMS"}) fs::create_directory(dir / d);
    // The file is in place before the editor starts, so the chooser opens in the directory whose
    // rows are counted below.
    rig::write_config(dir, {.dir = dos_dir(dir)});
    run_editor(machine(false));
    ASSERT_EQ(std::string(config_dir), dos_dir(dir));
    open_panel();

    // A press low in the entry's zone lies on a row of the list that opens;
    // held, it must not choose that row.
    hold(PANEL_X, 370, 1.0);
    click(rig::CHOOSER_QUIT_X, rig::CHOOSER_QUIT_Y);   // "Quit" of the chooser
    EXPECT_EQ(std::string(config_dir), dos_dir(dir));

    click(PANEL_X, SAMPLE_PATH);
    // Counting from 0, "." is row 0, ".." row 1, A1 to A6 rows 2 to 7 and DRUMS row 8.
    click(rig::MENU_X, rig::chooser_row_y(8));   // ".", "..", A1 .. A6, DRUMS
    click(rig::CHOOSER_QUIT_X, rig::CHOOSER_QUIT_Y);
    EXPECT_EQ(std::string(config_dir), dos_dir(dir / "DRUMS"));
    EXPECT_EQ(config_disk, 2);
    quit_panel();
    // Leaving the panel is what writes zeb.cfg; quitting the chooser changes only the variable.
    EXPECT_EQ(file_lines(read_text(dir / "zeb.cfg"))[17], dos_dir(dir / "DRUMS"));
}

TEST_F(ConfigMenus, ColourStepsSkipWhatMustNotBe)
{
    run_editor(machine(false));
    open_panel();
    // The press is at 410 and the "prompt" row is clicked at 309 + 100 = 409, so a button still
    // held when the colours menu opens lies on that row.
    hold(PANEL_X, 410, 1.0);       // "Colors", on the row of "prompt"
    EXPECT_EQ(status_color, 14);   // the held press stepped nothing

    // A click steps a colour down by one, and the text may not take its background's colour: from
    // 10 the next is 9, the background, so it goes on to 8.
    menu_text_color = 10;   // one above the menu background (9)
    click(COLOR_X, color_row(MENU_TEXT));
    EXPECT_EQ(menu_text_color, 8);
    menu_background = 9;
    // Colours are compared by their low four bits, 24 & 15 = 8, so the background steps from 9
    // over 8 to 7.
    menu_text_color = 24;   // low bits 8
    click(COLOR_X, color_row(MENU_BG));
    EXPECT_EQ(menu_background, 7);   // 8 is the text's colour

    ASSERT_EQ(main_background_color, 8);
    click(COLOR_X, color_row(MAIN_BG));
    // The step from 8 passes over 7, while the next goes down by just one.
    EXPECT_EQ(main_background_color, 6);
    click(COLOR_X, color_row(MAIN_BG));
    EXPECT_EQ(main_background_color, 5);

    ASSERT_EQ(scope_background, 0);
    click(COLOR_X, color_row(SCOPE_BG));
    // Stepping goes on below 0 and the variable keeps its sign; only the low four bits are drawn,
    // so -1 shows as 15 and -2 as 14.
    EXPECT_EQ(scope_background, -1);
    EXPECT_EQ(host->pixel(180, swatch_y(SCOPE_BG)), 15);
    click(COLOR_X, color_row(SCOPE_BG));
    EXPECT_EQ(scope_background, -2);
    EXPECT_EQ(host->pixel(180, swatch_y(SCOPE_BG)), 14);
    EXPECT_EQ(host->pixel(180, swatch_y(MAIN_BG)), 5);

    click(COLOR_X, USE_NEW_COLORS);
    EXPECT_EQ(host->pixel(5, 5), 14);   // the scope drawn with the low four bits
    quit_panel();
    std::vector<std::string> lines = file_lines(read_text(dir / "zeb.cfg"));
    ASSERT_EQ(lines.size(), 19u);
    // The file holds the signed value and not the four bits drawn, so "-2" is stored where the
    // screen shows 14.
    EXPECT_EQ(lines[10], "-2");
    EXPECT_EQ(lines[14], "5");
}

TEST_F(ConfigMenus, DefaultChangesOnlyTheSwatchesUntilUsed)
{
    run_editor(machine(false));
    open_panel();
    click(PANEL_X, COLORS);
    click(COLOR_X, color_row(SCOPE_BG));   // 0 -> -1
    click(COLOR_X, USE_NEW_COLORS);
    ASSERT_EQ(host->pixel(5, 5), 15);
    click(PANEL_X, COLORS);

    // The pointer is brought to the button before the first picture is taken, so that its movement
    // does not count as a change made by the click.
    host->move(DEFAULT_X, DEFAULT_Y);
    ASSERT_TRUE(host->wait_idle());
    std::vector<uint8_t> before = host->screen();
    click(DEFAULT_X, DEFAULT_Y);
    EXPECT_EQ(scope_background, 0);
    EXPECT_EQ(mouse_color, 14);   // the default, not the initial 15
    EXPECT_EQ(selection_bar_color, 15);
    EXPECT_EQ(host->pixel(180, swatch_y(SCOPE_BG)), 0);
    EXPECT_EQ(host->pixel(180, swatch_y(MOUSE)), 14);
    // Nothing outside the swatches has changed but the pointer, which is
    // drawn in the live mouse colour.
    std::vector<uint8_t> after = host->screen();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // The rectangle covers the whole column of swatches, whose heights run from 307 to 427
            // for rows 0 to 12.
            bool swatch = x >= 170 && x <= 190 && y >= 305 && y <= 430;
            bool pointer = x >= DEFAULT_X - 10 && x <= DEFAULT_X + 11 && y >= DEFAULT_Y - 4 && y <= DEFAULT_Y + 4;
            if (!swatch && !pointer) {
                ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
            }
        }
    // The scope still has the colour applied earlier, though scope_background is already 0: the
    // picture follows the variables only after USE_NEW_COLORS.
    EXPECT_EQ(host->pixel(5, 5), 15);
    click(COLOR_X, USE_NEW_COLORS);
    EXPECT_EQ(host->pixel(5, 5), 0);
}

TEST_F(ConfigMenus, LoadColorsReadsTheFileButKeepsTheDevice)
{
    run_editor(machine(false, true));
    open_panel();
    click(PANEL_X, COLORS);
    click(COLOR_X, color_row(WAVE));
    click(COLOR_X, USE_NEW_COLORS);
    quit_panel();   // the file: wave colour 1, device 0
    ASSERT_EQ(file_lines(read_text(dir / "zeb.cfg"))[3], "1");

    open_panel();
    click(PANEL_X, DEVICE);
    // Makes the device in memory, 3, differ from the 0 in the file, so that loading the colours
    // would show if it took the device too. Device 3 needs LPT2, which this machine has.
    click(DEVICE_X, device_row(3));
    click(PANEL_X, COLORS);
    click(COLOR_X, color_row(WAVE));
    click(COLOR_X, color_row(WAVE));
    // One click before saving left 1; these two go on through 0 to -1, so the 1 below can only
    // come from the file.
    ASSERT_EQ(wave_color, -1);
    click(COLOR_X, LOAD_COLORS);
    EXPECT_EQ(wave_color, 1);
    EXPECT_EQ(dac_mode, 3);
    EXPECT_EQ(host->pixel(180, swatch_y(WAVE)), 1);   // the menu stays open
    click(COLOR_X, USE_NEW_COLORS);
}

TEST_F(ConfigMenus, SettingsSurviveARestart)
{
    run_editor(machine(false, true));
    open_panel();
    type_extension("raw");
    click(PANEL_X, SAMPLE_MODE);
    click(PANEL_X, DEVICE);
    click(DEVICE_X, device_row(4));
    click(PANEL_X, COLORS);
    click(COLOR_X, color_row(GRID));
    click(COLOR_X, USE_NEW_COLORS);
    quit_panel();
    quit_program();
    // An ordinary quit ends with status 1 here, not 0.
    EXPECT_EQ(host->exit_status(), 1);

    // The second run starts on the same directory, so the values below come from the zeb.cfg
    // written when the panel was left.
    run_editor(machine(false, true));
    EXPECT_STREQ(sample_ext, "RAW");
    EXPECT_EQ(sample_mode, 1);
    EXPECT_EQ(dac_mode, 4);
    EXPECT_EQ(scope_grid_color, 7);
    open_panel();
    EXPECT_TRUE(panel_shows_amiga());
}

TEST_F(ConfigMenus, DriveByteOfNoUsableDriveIsNotTaken)
{
    const fs::path samples = dir / "SAMPLES";
    fs::create_directory(samples);
    // Drives count from 0 for A:, so these are A:, B:, D: and a number past Z:. C:, number 2, is
    // used in place of each, while the directory in the file is still taken.
    for (char drive : {'\x00', '\x01', '\x03', '\x1f'}) {
        SCOPED_TRACE(static_cast<int>(drive));
        rig::write_config(dir, {.drive = drive, .dir = dos_dir(samples)});
        run_editor(machine(false));
        EXPECT_EQ(config_disk, 2);
        EXPECT_EQ(dos::get_disk(), 2);
        EXPECT_EQ(dos::get_cur_dir(0), dos_dir(samples));
        open_panel();
        EXPECT_EQ(text_mismatches(*host, 170, 370, "C", highlight_text & 15), 0);   // the drive used
        // "Sample path" opens its chooser on that drive and gives back the same place.
        click(PANEL_X, SAMPLE_PATH);
        EXPECT_EQ(text_mismatches(*host, 10, 420, "Quit", menu_text_color & 15), 0);
        click(rig::CHOOSER_QUIT_X, rig::CHOOSER_QUIT_Y);
        EXPECT_EQ(std::string(config_dir), dos_dir(samples));
        EXPECT_EQ(config_disk, 2);
        quit_panel();
        // Leaving the panel stores the drive really used, so the file now holds 2. The next round
        // therefore writes its bad byte again before starting.
        EXPECT_EQ(file_lines(read_text(dir / "zeb.cfg"))[16], std::string(1, '\x02'));
    }
}

TEST_F(ConfigMenus, ZebCfgThatCannotBeReadOrIsReadOnlyIsLeftAlone)
{
    const fs::path samples = dir / "SAMPLES";
    fs::create_directory(samples);
    const std::string stored = rig::config_text({.mode = 1, .dir = dos_dir(samples), .extension = "RAW"});
    const char* const unreadable = "zeb.cfg cannot be read: settings are not saved";
    const char* const read_only = "zeb.cfg failed: read-only";
    struct Case {
        const char* what;
        unsigned mode;
        bool as_a_user;   // root's right to read and write everything given up
        bool read;        // its settings are taken
    };
    // Root first: the rights once given up stay given up.
    const Case cases[] = {
        {"read-only, for root too", 0444, false, true},
        {"read-only", 0444, true, true},
        {"unreadable", 0000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.as_a_user) {
            ASSERT_TRUE(drop_root_reading());
        }
        ::chmod((dir / "zeb.cfg").c_str(), 0600);
        // The file is made writable first because the case before left it read-only; in the first
        // round it does not exist yet and that chmod simply fails.
        write_text(dir / "zeb.cfg", stored);
        ::chmod((dir / "zeb.cfg").c_str(), c.mode);
        const std::set<std::string> before = names_in(dir);
        run_editor(machine(false));
        EXPECT_EQ(std::string(sample_ext), c.read ? "RAW" : "SMP");
        EXPECT_EQ(std::string(config_dir), dos_dir(c.read ? samples : dir));   // else the start directory
        // The mode after the single click below: 1 from the file becomes 0, and the initial 0 of
        // an unreadable file becomes 1.
        const int mode_in_memory = 1 - sample_mode;
        // The panel is left twice, with a change and without one. A read-only file is reported
        // both times, as each leaving tries to save; an unreadable one is reported once for the
        // whole run.
        for (int round = 0; round < 2; ++round) {
            open_panel();
            if (round == 0) click(PANEL_X, SAMPLE_MODE);
            quit_panel();
        }
        const std::string said = host->output();
        EXPECT_EQ(times(said, unreadable), c.read ? 0u : 1u) << said;
        EXPECT_EQ(times(said, read_only), c.read ? 2u : 0u) << said;
        // The read-only message contains this text too, so a count of 2 means that no other
        // failure was reported.
        EXPECT_EQ(times(said, "zeb.cfg failed"), c.read ? 2u : 0u) << said;
        EXPECT_EQ(sample_mode, mode_in_memory);   // in force for the run
        ::chmod((dir / "zeb.cfg").c_str(), 0600);
        EXPECT_EQ(read_text(dir / "zeb.cfg"), stored);
        ::chmod((dir / "zeb.cfg").c_str(), c.mode);
        EXPECT_EQ(mode_of(dir / "zeb.cfg"), c.mode);
        EXPECT_EQ(names_in(dir), before);   // no temporary file left
    }
}

TEST_F(ConfigMenus, StartDirectoryNotFoundMeansNoZebCfgAnywhere)
{
    // Kept because the second case moves the whole test process into a directory that is then
    // removed; without going back, later tests would run from a place that no longer exists.
    const fs::path was_current = fs::current_path();
    struct Case {
        const char* what;
        bool own_working_directory;
    };
    const Case cases[] = {{"the one named at start", false}, {"the process's working directory", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path gone = dir / "gone";
        fs::create_directory(gone);
        MachineConfig config = machine(false);
        config.start_dir = gone.string();
        if (c.own_working_directory) {
            ASSERT_EQ(::chdir(gone.c_str()), 0);
            // With no start directory named, the editor uses the process's working directory,
            // which is removed below before the editor starts.
            config.start_dir.clear();
        }
        fs::remove(gone);
        const auto parent_before = names_in(dir), root_before = file_scan::editors_names_in("/");
        run_editor(config);
        open_panel();
        quit_panel();
        const std::string said = host->output();
        EXPECT_EQ(times(said, "start directory not found: zeb.cfg is not used"), 1u) << said;
        // Not even a failed attempt to open the file is reported: without a start directory,
        // neither reading nor saving is tried, though the panel is opened and left.
        EXPECT_EQ(said.find("ZEB.CFG"), std::string::npos) << said;
        EXPECT_EQ(said.find("zeb.cfg failed"), std::string::npos) << said;
        EXPECT_STREQ(sample_ext, "SMP");   // the defaults
        // The editor is ended before the working directory is changed and the directories are
        // listed, so that whatever it writes on its way out is seen too.
        host.reset();
        ASSERT_EQ(::chdir(was_current.c_str()), 0);
        EXPECT_EQ(names_in(dir), parent_before);
        EXPECT_EQ(file_scan::editors_names_in("/"), root_before);
        take_back(dir, parent_before);
        take_back("/", root_before);
    }
}

TEST_F(ConfigMenus, SamplePathOpensInTheStartDirectoryWhenNothingElseLists)
{
    const fs::path samples = dir / "SAMPLES";
    fs::create_directory(samples);
    rig::write_config(dir, {.dir = dos_dir(samples)});
    run_editor(machine(false));
    ASSERT_EQ(dos::get_cur_dir(0), dos_dir(samples));
    // Removed while it is both the current directory and the one in config_dir, so the chooser can
    // list neither and falls back on the start directory.
    fs::remove(samples);
    open_panel();
    click(PANEL_X, SAMPLE_PATH);
    EXPECT_EQ(text_mismatches(*host, 10, 420, "Quit", menu_text_color & 15), 0);   // the chooser is open
    EXPECT_EQ(dos::get_cur_dir(0), dos_dir(dir));
    click(rig::CHOOSER_QUIT_X, rig::CHOOSER_QUIT_Y);
    // Quitting the chooser takes the directory it shows, so the lost path is replaced in memory
    // here and in the file once the panel is left.
    EXPECT_EQ(std::string(config_dir), dos_dir(dir));
    quit_panel();
    EXPECT_EQ(file_lines(read_text(dir / "zeb.cfg"))[17], dos_dir(dir));
}

}   // namespace
