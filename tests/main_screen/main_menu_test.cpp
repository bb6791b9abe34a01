// The main screen and the main menu's view commands as a user meets them:
// the whole editor on the scripted host, past its title screen. (An
// executable of its own: it needs every subsystem the main loop calls.)
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/state/state.h"
#include "core/view_geometry.h"
#include "machine/machine_impl.h"
#include "../support/main_screen_checks.h"
#include "../support/editor_rig.h"
#include "../support/screen_pixels.h"

namespace fs = std::filesystem;

namespace {
constexpr int MENU_X = rig::MENU_X;
const int LOAD_Y = rig::menu_y(rig::Menu::main, "Load file"), PAN_LEFT_Y = rig::menu_y(rig::Menu::main, "pan left"),
          PAN_RIGHT_Y = rig::menu_y(rig::Menu::main, "pan right"),
          WHOLE_Y = rig::menu_y(rig::Menu::main, "Whole sample view"), QUIT_Y = rig::menu_y(rig::Menu::main, "Quit");

class MainMenuTest : public rig::Editor {
protected:
    // The pointer where it covers nothing the tests read.
    MainMenuTest() : rig::Editor("zeb_screen") { away_x = 400, away_y = 440; }

    // A raw sample of steps and ramps.
    void write_wave(const std::string& name, std::size_t bytes)
    {
        Bytes wave(bytes);
        for (std::size_t i = 0; i < bytes; ++i)
            wave[i] = static_cast<uint8_t>(128 + 90 * ((i / 50) % 2 ? 1 : -1) * static_cast<int>(i % 50) / 50);
        write_sample(name, wave);
    }

    // "Load file" and the first file of the chooser (rows "." and ".." come first).
    void load_first_file() { load_row(2); }

    // The scope shows the window from wave_pos, one position per column.
    void expect_window_shown()
    {
        const auto s = host->screen();
        int wrong = 0;
        for (int c = 0; c < 640; ++c) wrong += s[(256 - smp_wave[wave_pos + c]) * 640 + c] != 2;
        EXPECT_EQ(wrong, 0) << "window at " << wave_pos;
    }

    void expect_position_text(const char* text) { expect_text_on(host->screen(), 292, 310, text, 3, 8); }
};
}   // namespace

TEST_F(MainMenuTest, StartUpScreen)
{
    launch();
    EXPECT_EQ(length, 640);
    EXPECT_EQ(smp_name[0], '\0');
    expect_start_up_screen(host->screen(), 490);   // the meters stay empty until a load
}

TEST_F(MainMenuTest, PanningAndTheViewToggle)
{
    write_wave("wave.smp", 40001);
    launch();   // real time: a click stays shorter than the button's repeat delay
    load_first_file();
    ASSERT_GE(length, 30001);
    ASSERT_EQ(wave_pos, 0);

    struct Step {
        bool shift;
        int y;
        uint16_t expected;
        const char* text;
    };
    const Step steps[] = {
        {false, PAN_RIGHT_Y, 320, "  320 to   960"}, {false, PAN_RIGHT_Y, 640, "  640 to  1280"},
        {true, PAN_RIGHT_Y, 650, "  650 to  1290"},  {true, PAN_LEFT_Y, 640, "  640 to  1280"},
        {false, PAN_LEFT_Y, 320, "  320 to   960"},  {false, PAN_LEFT_Y, 0, "    0 to   640"},
        {false, PAN_LEFT_Y, 0, "    0 to   640"},    {true, PAN_LEFT_Y, 0, "    0 to   640"},
    };
    for (const Step& st : steps) {
        host->set_shift(st.shift);
        click(MENU_X, st.y);
        EXPECT_EQ(wave_pos, st.expected);
        expect_position_text(st.text);
        expect_window_shown();
    }
    host->set_shift(false);

    // Holding the button with Shift pans on and on, 10 samples a turn.
    host->set_shift(true);
    host->move(MENU_X, PAN_RIGHT_Y);
    ASSERT_TRUE(host->wait_idle());
    host->press(1);
    host->wait(1.0);
    host->release(1);
    host->set_shift(false);
    away();
    EXPECT_GE(wave_pos, 30);
    EXPECT_EQ(wave_pos % 10, 0);
    expect_window_shown();

    // The view toggle keeps the window.
    const uint16_t window = wave_pos;
    const auto window_screen = cut(host->screen(), {0, 0, 639, 258});
    click(MENU_X, WHOLE_Y);
    EXPECT_EQ(zoomed, 1);
    EXPECT_EQ(host->pixel(63, 30), 0);   // no grid in the whole-sample view
    const BarGeometry g = bar_geometry(length);
    expect_outline(host->screen(), {g.left + 1, 267, g.right - 1, 277}, 11);
    click(MENU_X, WHOLE_Y);
    EXPECT_EQ(zoomed, 0);
    EXPECT_EQ(wave_pos, window);
    EXPECT_EQ(cut(host->screen(), {0, 0, 639, 258}), window_screen);
}

TEST_F(MainMenuTest, DefaultSampleDoesNotPanRight)
{
    launch();
    click(MENU_X, PAN_RIGHT_Y);
    EXPECT_EQ(wave_pos, 0);
    expect_position_text("    0 to   640");
}

TEST_F(MainMenuTest, DraggingThePositionBarToItsRightEndShowsTheLastSamples)
{
    write_wave("wave.smp", 40001);
    launch();
    load_first_file();
    const BarGeometry g = bar_geometry(length);
    host->move(g.left + 2, 272);
    ASSERT_TRUE(host->wait_idle());
    host->press(1);
    ASSERT_TRUE(host->wait_idle());
    host->move(639, 272);
    ASSERT_TRUE(host->wait_idle());
    host->release(1);
    away();
    EXPECT_EQ(wave_pos, length - 640);
    expect_window_shown();
    char text[32];
    std::snprintf(text, sizeof text, "%5u to %5u", static_cast<unsigned>(length - 640), static_cast<unsigned>(length));
    expect_position_text(text);

    // In the whole-sample view the bar does not drag.
    click(MENU_X, WHOLE_Y);
    const auto whole = host->screen();
    host->move(g.left + 100, 272);
    ASSERT_TRUE(host->wait_idle());
    host->press(1);
    ASSERT_TRUE(host->wait_idle());
    host->move(g.left + 10, 272);
    ASSERT_TRUE(host->wait_idle());
    host->release(1);
    away();
    EXPECT_EQ(wave_pos, length - 640);
    EXPECT_EQ(cut(host->screen(), {0, 0, 639, 400}), cut(whole, {0, 0, 639, 400}));
}

TEST_F(MainMenuTest, QuitAsksAndNoReturnsToTheMenu)
{
    launch();
    const auto before = host->screen();
    click(MENU_X, QUIT_Y);
    EXPECT_EQ(host->pixel(200, 355), 7);   // the box is up
    click(324, 393);                       // between the buttons
    EXPECT_EQ(host->pixel(200, 355), 7);
    EXPECT_FALSE(host->exited());
    click(rig::NO_X, rig::ANSWER_Y);
    EXPECT_FALSE(host->exited());
    EXPECT_EQ(host->screen(), before) << differences(host->screen(), before);
    EXPECT_EQ(length, 640);

    click(MENU_X, QUIT_Y);
    host->click(rig::YES_X, rig::ANSWER_Y);
    ASSERT_TRUE(host->wait_exit());
    EXPECT_EQ(host->exit_status(), 1);
}

// The pointer's ranges hold on the program's side: host motion beyond them
// stops the program's pointer at their edge and never asks the host pointer
// back; only the program's own placing of its pointer does.
TEST_F(MainMenuTest, ThePointerKeepsItsRangesAndOnlyTheProgramPlacesTheHostPointer)
{
    write_wave("wave.smp", 40001);
    launch();
    load_first_file();
    std::mutex mutex;
    std::vector<std::pair<int, int>> warps;
    host->machine().on_mouse_warp([&](int x, int y) {
        std::lock_guard<std::mutex> lock(mutex);
        warps.emplace_back(x, y);
    });
    auto asked = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(warps, {});
    };

    // Where the program draws its pointer: the arrowhead's black tip at
    // (x - 10, y), its fill and the tail's start in the pointer's colour.
    auto expect_pointer_at = [&](int x, int y, const char* what) {
        const auto s = host->screen();
        EXPECT_EQ(old_x, x) << what;
        EXPECT_EQ(old_y, y) << what;
        EXPECT_EQ(s[y * 640 + x - 10], 0) << what;
        EXPECT_EQ(s[(y + 1) * 640 + x - 10], 0) << what;
        EXPECT_EQ(s[(y + 2) * 640 + x - 8], mouse_color) << what;
        EXPECT_EQ(s[y * 640 + x - 5], mouse_color) << what;
    };

    // The lower panel: x 15 to 625, y 265 to 474.
    const struct {
        int x, y, want_x, want_y;
    } moves[] = {
        {5, 5, 15, 265}, {639, 479, 625, 474}, {600, -40, 600, 265}, {-30, 400, 15, 400}, {320, 470, 320, 470},
    };
    for (const auto& m : moves) {
        host->move(m.x, m.y);
        ASSERT_TRUE(host->wait_idle());
        expect_pointer_at(m.want_x, m.want_y, (std::to_string(m.x) + "," + std::to_string(m.y)).c_str());
    }
    EXPECT_TRUE(asked().empty()) << "host motion beyond the ranges asked the host pointer back";

    // The position bar's drag confines the pointer to the bar and places it
    // on the window's indicator; the main range and place come back after.
    const BarGeometry g = bar_geometry(length);
    const int indicator = window_indicator_left(g, wave_pos);
    host->move(g.left + 60, 272);
    ASSERT_TRUE(host->wait_idle());
    asked();
    host->press(1);
    ASSERT_TRUE(host->wait_idle());
    const std::vector<std::pair<int, int>> placed = {{g.left + 5, 270}, {indicator, 272}};
    EXPECT_EQ(asked(), placed);
    host->move(639, 0);   // beyond the bar: its right end, its top row
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(wave_pos, length - 640);
    EXPECT_TRUE(asked().empty());
    host->move(-100, 479);   // its left end, its bottom row
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(wave_pos, 0);
    host->release(1);
    ASSERT_TRUE(host->wait_idle());
    EXPECT_EQ(asked(), (std::vector<std::pair<int, int>>{{old_x, old_y}}));
    host->move(639, 479);
    ASSERT_TRUE(host->wait_idle());
    expect_pointer_at(625, 474, "the lower panel's range again");
    EXPECT_TRUE(asked().empty());
}
