// The software pointer leaves nothing of itself behind when a menu opens
// over it: each way of reaching a menu gives the same screen as the plain
// way, once the pointer has moved on.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/state/state.h"
#include "../support/editor_rig.h"
#include "../support/screen_pixels.h"

namespace fs = std::filesystem;

namespace {
using rig::Menu;
using rig::menu_y;
constexpr int MENU_X = rig::MENU_X;
// The "File already exists." box: YES and NO (files/save.cpp).
constexpr int EXISTS_NO_X = 323, EXISTS_Y = 410;

class PointerPieces : public ::testing::Test {
protected:
    TempTree tree{"zeb_pointer"};
    fs::path start = tree.dir("start"), samples = tree.dir("samples");
    std::unique_ptr<ScriptHost> host;

    void click(int x, int y) { host->click(x, y); }
    // A click that arrives with its move: the program reads both at once,
    // its pointer still drawn where it last was.
    void click_with_move(int x, int y)
    {
        host->move(x, y);
        host->press(1);
        host->release(1);
        ASSERT_TRUE(host->wait_idle());
    }
    // "Save file" under a name that exists: the box that asks before it is
    // replaced, answered NO after two clicks beside NO.
    void save_over_and_say_no()
    {
        click(MENU_X, menu_y(Menu::main, "Save file"));
        host->type("K");
        host->key(13);
        ASSERT_TRUE(host->wait_idle());
        click(EXISTS_NO_X, 406);
        click(EXISTS_NO_X, 415);
        click(EXISTS_NO_X, EXISTS_Y);
    }

    // The screen once `steps` have run on a fresh editor past its title,
    // and the pointer has moved to x 400, y 440.
    std::vector<uint8_t> screen_after(const std::function<void()>& steps)
    {
        tree.file("samples/K.SMP", std::vector<uint8_t>(100, 128));
        rig::launch(host, start, {.dir = dos_paths::dos_dir(samples)});
        if (::testing::Test::HasFatalFailure()) return {};
        steps();
        host->move(400, 440);
        EXPECT_TRUE(host->wait_idle());
        return host->screen();
    }
};
}   // namespace

TEST_F(PointerPieces, OpeningAMenuLeavesNoPieceOfThePointer)
{
    const int EDIT_Y = menu_y(Menu::main, "Edit..."), FX_Y = menu_y(Menu::edit, "FX..."),
              BUFFER_Y = menu_y(Menu::edit, "Edit..."), MORE_FX_Y = menu_y(Menu::fx, "More FX"),
              CONFIGURE_Y = menu_y(Menu::main, "Configure"), QUIT_Y = menu_y(Menu::main, "Quit");
    struct Case {
        const char* what;
        std::function<void()> steps, plain;
    } cases[] = {
        {"\"Edit...\" clicked with the move from the lower panel's corner",
         [&] {
             host->move(600, 470);
             ASSERT_TRUE(host->wait_idle());
             click_with_move(MENU_X, EDIT_Y);
         },
         [&] { click(MENU_X, EDIT_Y); }},
        // The arrowhead beyond the left edge of the menu that opens.
        {"\"Edit...\" at x 25", [&] { click(25, EDIT_Y); }, [&] { click(MENU_X, EDIT_Y); }},
        {"\"FX...\" at x 34",
         [&] {
             click(MENU_X, EDIT_Y);
             click(34, FX_Y);
         },
         [&] {
             click(MENU_X, EDIT_Y);
             click(MENU_X, FX_Y);
         }},
        {"\"More FX\" at x 43",
         [&] {
             click(MENU_X, EDIT_Y);
             click(MENU_X, FX_Y);
             click(43, MORE_FX_Y);
         },
         [&] {
             click(MENU_X, EDIT_Y);
             click(MENU_X, FX_Y);
             click(MENU_X + 10, MORE_FX_Y);
         }},
        {"the edit buffer's \"Edit...\" at x 34",
         [&] {
             click(MENU_X, EDIT_Y);
             click(34, BUFFER_Y);
         },
         [&] {
             click(MENU_X, EDIT_Y);
             click(MENU_X, BUFFER_Y);
         }},
        // The box drawn over where the pointer was: what was under the
        // pointer before the box must not come back into it.
        {"\"Quit\" clicked with the move from where the YES/NO box opens",
         [&] {
             host->move(300, 380);
             ASSERT_TRUE(host->wait_idle());
             click_with_move(MENU_X, QUIT_Y);
         },
         [&] { click(MENU_X, QUIT_Y); }},
        // The tail beyond the right edge of the erased main menu.
        {"\"Configure...\" at x 175", [&] { click(175, CONFIGURE_Y); }, [&] { click(MENU_X, CONFIGURE_Y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> plain = screen_after(c.plain);
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<uint8_t> got = screen_after(c.steps);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(got == plain) << "pixels that differ: " << differences(got, plain);
    }
}

// The pointer stood at NO of the file box when "Edit..." was clicked with
// its move, and stayed there; the confirmation box before the patch screen
// took the top of it away, and "Redraw" redraws only the scope.
TEST_F(PointerPieces, WhereNoWasClickedTheScreenIsBareAgain)
{
    screen_after([&] {
        save_over_and_say_no();
        click_with_move(MENU_X, menu_y(Menu::main, "Edit..."));
        click(MENU_X, menu_y(Menu::edit, "Patches..."));
        click(rig::NO_X, rig::ANSWER_Y);
        click(MENU_X, menu_y(Menu::edit, "Redraw"));
    });
    // The pointer's 22 x 9 area at NO of the file box.
    expect_filled(host->screen(), {EXISTS_NO_X - 10, EXISTS_Y - 4, EXISTS_NO_X + 11, EXISTS_Y + 4},
                  main_background_color);
}
