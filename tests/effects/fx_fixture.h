// The whole editor on the scripted host, started in a start directory whose
// zeb.cfg points at a sample directory of the test's own, with the clicks
// that reach the effect menus and their dialogs.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "machine/host/script_host.h"

namespace fs = std::filesystem;

// Hit points: one x inside every menu's hit test, and each item's row.
constexpr int MENU_X = 60;
constexpr int MAIN_LOAD = 298, MAIN_PAN_RIGHT = 338, MAIN_EDIT = 348;
constexpr int EDIT_FX = 318, EDIT_MIX = 378, EDIT_QUIT = 388;
constexpr int FX_PLAY = 318, FX_CHORUS = 328, FX_ECHO = 338, FX_REVERSE = 348, FX_SMOOTH = 358, FX_CLIPPING = 368,
              FX_AMPLITUDE = 378, FX_COMPRESS = 388, FX_EXPAND = 398, FX_UNDO = 408, FX_MORE = 418, FX_QUIT = 428;
constexpr int MORE_NOISE = 338, MORE_FLANGE = 348, MORE_LIMITER = 358, MORE_DISTORTION = 368, MORE_FADE = 378,
              MORE_SLEWER = 388, MORE_UNKNOWN = 398, MORE_UNDO = 408, MORE_QUIT = 418;
inline int chooser_row_y(int r) { return 298 + 10 * r; }

// A raw file that loads as `samples` samples stepping by 37 (all but the
// file's last byte are loaded).
inline std::vector<uint8_t> ramp_file(unsigned samples)
{
    std::vector<uint8_t> b(samples + 1);
    for (unsigned i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37);
    return b;
}
constexpr int CHOOSER_QUIT_X = 30, CHOOSER_QUIT_Y = 422;

// One parameter dialog as its caller opens it.
struct Dialog {
    int x, y;
    const char* prompt;
    int upper, lower;
    int lo() const { return lower < 0 ? 0 : lower; }
    int hi() const { return lower < 0 ? upper - lower : upper; }
    int width() const { return hi() - lo() + 30; }
    int shifted(int value) const { return lower < 0 ? value - lower : value; }
    int value_x() const;   // where the number is written
    int knob_x(int value) const { return x + shifted(value) + 11; }
};
extern const Dialog ECHO_DIALOG, CLIP_DIALOG, AMPLITUDE_DIALOG, CHORUS_DIALOG, DISTORT_DIALOG, FLANGE_DIALOG,
    LIMIT_DIALOG, FADE_DIALOG;

class FxTest : public ::testing::Test {
protected:
    FxTest();
    ~FxTest() override;

    // Writes zeb.cfg (sample mode, extension, sample directory) and starts
    // the editor past its title screen, at the main menu.
    void launch(int mode = 0, const std::string& extension = "SMP");
    // A sample file in the sample directory; a raw load takes all but its last byte.
    fs::path write_file(const std::string& name, const std::vector<uint8_t>& bytes);
    // "Load file" and the chooser row `row` (rows 0 and 1 are "." and "..").
    void load_row(int row);
    // From the main menu into the FX menu, and into the second effect menu.
    void open_fx();
    void open_more_fx();

    void click(int x, int y, int buttons = 1);
    void away();   // the pointer where it covers nothing a test reads

    // In an open dialog: drag the knob to the pointer column `to_x`; then leave.
    void drag_knob(const Dialog& d, int to_x);
    void do_it(const Dialog& d, int buttons = 1);
    void quit_dialog(const Dialog& d, int buttons = 1);

    std::vector<uint8_t> sample() const;
    void set_sample(const std::vector<uint8_t>& bytes);   // only while the program is idle
    // Reads `chars` characters of the 8 x 8 font drawn in `color` at (x, y);
    // a cell without that colour reads as a blank, one matching no glyph as '?'.
    std::string text_at(int x, int y, int chars, int color);
    bool driver_cursor_shown();

    fs::path root, start, samples;
    std::unique_ptr<ScriptHost> host;
};
