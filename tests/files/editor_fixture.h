// The whole editor on the scripted host, started in a start directory
// whose zeb.cfg points at a sample directory of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "machine/host/script_host.h"

class EditorTest : public ::testing::Test {
protected:
    EditorTest();

    // Writes zeb.cfg (sample mode, extension, sample directory) and starts
    // the editor past its title screen.
    void launch(int mode, const std::string& extension);
    // "Load file", then the chooser row `row` (0 is the first row).
    void load_row(int row);
    // "Save file", the keys typed, then Enter.
    void save_as(const std::string& typed);
    void click(int x, int y);
    // The pointer where it covers no text that a test reads.
    void away();

    // The sample as the program holds it.
    std::vector<uint8_t> sample() const;
    std::string name() const;

    TempTree tree;
    fs::path start;
    fs::path samples;
    std::unique_ptr<ScriptHost> host;
};

constexpr int MENU_X = 60;
constexpr int LOAD_Y = 298, SAVE_Y = 308, PLAY_Y = 358, WHOLE_Y = 368;
inline int chooser_row_y(int r) { return 298 + 10 * r; }
constexpr int YES_X = 270, NO_X = 323, ANSWER_Y = 410;
