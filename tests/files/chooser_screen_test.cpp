// The file chooser as a user meets it: rows, marks, the path, the scroll
// arrows and thumb, "Quit", directories and drives, clicked with the mouse.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "../support/editor_rig.h"
#include "../support/scripted_program.h"
#include "file_fixture.h"
#include "files/critical_error.h"
#include "files/file_chooser.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace {
struct ChooserRun {
    std::string result;
    std::string cwd;
};

std::mutex g_mutex;
std::vector<ChooserRun> g_runs;
int g_mode = 1;
std::string g_extension = "SMP";
std::size_t g_wanted = 1000;   // dialogs to open; then the program only polls

// The chooser over the main screen, opened again each time it returns.
void chooser_runs()
{
    gfx::init_graph();
    save_pic = static_cast<uint8_t*>(dos::far_malloc(gfx::image_size(0, 0, 21, 8)));
    dos::harderr(error_handler);
    display();
    set_mouse_main_window();
    for (std::size_t run = 0; run < g_wanted; ++run) {
        char result[NAME_TEXT] = "";
        get_file_name(result, g_mode, g_extension.c_str());
        std::lock_guard<std::mutex> lock(g_mutex);
        g_runs.push_back({result, dos::get_cwd()});
    }
}

std::vector<ChooserRun> runs()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_runs;
}

constexpr int ROW_X = rig::MENU_X;
using rig::chooser_row_y;

class Chooser : public ::testing::Test {
protected:
    void open(int mode = 1, const std::string& extension = "SMP", std::size_t wanted = 1000)
    {
        g_wanted = wanted;
        reset_state();
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_runs.clear();
        }
        g_mode = mode;
        g_extension = extension;
        host = std::make_unique<ScriptHost>(test_config(tree.path().string()));
        run_on_program_thread(*host, chooser_runs);
        ASSERT_TRUE(host->wait_idle());
        away();
    }
    // The pointer out of the chooser, so that it hides no text.
    void away() { rig::away(*host, 400, 450); }
    void click(int x, int y)
    {
        host->click(x, y);
        away();
    }
    bool marked(int r) { return screen_text(*host, 110, 295 + 10 * r, menu_text_color, 5) == "<dir>"; }
    // A row as drawn: the name (before the mark of a directory), then " <dir>".
    std::string row(int r)
    {
        bool dir = marked(r);
        std::string name = screen_text(*host, 10, 295 + 10 * r, menu_text_color, dir ? 12 : 18);
        return dir ? name + " <dir>" : name;
    }
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        for (int r = 0; r < 10; ++r) out.push_back(row(r));
        return out;
    }
    // Top and bottom row of the thumb in the track, from the screen.
    std::pair<int, int> thumb()
    {
        int top = -1, bottom = -1;
        for (int y = 306; y <= 381; ++y)
            if (host->pixel(170, y) == (menu_text_color & 15)) {
                if (top < 0) top = y;
                bottom = y;
            }
        return {top, bottom};
    }

    TempTree tree;
    std::unique_ptr<ScriptHost> host;
};
}   // namespace

TEST_F(Chooser, RowsShowTheSortedListWithDirectoryMarksAndPath)
{
    tree.file("b.smp", 10);
    tree.file("A.SMP", 10);
    tree.file("other.wav", 10);
    tree.file("a-rather-long-sample-name.smp", 10);
    tree.dir("loops");
    open();
    EXPECT_EQ(rows(), (std::vector<std::string>{". <dir>", ".. <dir>", "a-rather-long-samp", "A.SMP", "b.smp",
                                                "loops <dir>", "[A:]", "[B:]", "[C:]", ""}));
    std::string path = "C:\\" + dos_paths::dos_dir(tree.path());
    EXPECT_EQ(screen_text(*host, 10, 403, highlight_text, 18),
              path.size() <= 18 ? path : "..." + path.substr(path.size() - 15));
    // The long name is cut only on the screen: choosing it gives it whole.
    click(ROW_X, chooser_row_y(2));
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].result, "a-rather-long-sample-name.smp");
}

TEST_F(Chooser, DirectoriesAreEnteredAndTheFileNameIsRelativeToThem)
{
    tree.dir("loops");
    tree.file("loops/kick.smp", 10);
    tree.file("top.smp", 10);
    open();
    click(ROW_X, chooser_row_y(2));   // "loops"
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(rows()[2], "kick.smp");
    click(ROW_X, chooser_row_y(1));   // ".." back up
    EXPECT_EQ(rows()[2], "loops <dir>");
    click(ROW_X, chooser_row_y(2));
    click(ROW_X, chooser_row_y(2));   // "kick.smp"
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].result, "kick.smp");
    EXPECT_EQ(runs()[0].cwd, "C:\\" + dos_paths::dos_dir(tree.path() / "loops"));
    // The next dialog starts where this one ended.
    EXPECT_EQ(rows()[2], "kick.smp");
}

TEST_F(Chooser, RowsBelowAShortListAndGapsDoNothing)
{
    tree.file("only.smp", 10);
    open();   // ".", "..", "only.smp", three drives
    auto before = host->screen();
    for (int y : {chooser_row_y(6), chooser_row_y(9), 301, 304, 394}) click(ROW_X, y);
    click(20, chooser_row_y(2));    // left of the rows
    click(168, chooser_row_y(2));   // right of the rows
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(host->screen(), before);
    click(ROW_X, chooser_row_y(2));
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].result, "only.smp");
}

TEST_F(Chooser, TwentyEntriesScrollTenStepsWithTheThumb)
{
    for (int i = 0; i < 15; ++i) tree.file("s" + std::to_string(10 + i) + ".smp", 1);
    open();   // 15 files, ".", "..", three drives: 20 entries
    EXPECT_EQ(thumb(), std::make_pair(307, 343));
    click(180, 297);   // up at the top does nothing
    EXPECT_EQ(thumb(), std::make_pair(307, 343));
    EXPECT_EQ(row(0), ". <dir>");
    const int tops[] = {310, 314, 318, 321, 325, 329, 332, 336, 340, 344};
    for (int step = 0; step < 10; ++step) {
        click(180, 389);
        EXPECT_EQ(thumb().first, tops[step]) << step;
    }
    EXPECT_EQ(thumb(), std::make_pair(344, 380));
    EXPECT_EQ(row(0), "s18.smp");
    EXPECT_EQ(row(9), "[C:]");
    auto bottom = host->screen();
    click(180, 389);   // at the bottom: nothing moves
    EXPECT_EQ(host->screen(), bottom);
    click(180, 297);
    EXPECT_EQ(row(0), "s17.smp");
    // The rows scrolled: the first row now chooses the entry shown there.
    click(ROW_X, chooser_row_y(0));
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].result, "s17.smp");
}

TEST_F(Chooser, ShortListFillsTheTrackAndTheArrowsDoNothing)
{
    tree.file("one.smp", 1);
    open();
    EXPECT_EQ(thumb(), std::make_pair(307, 379));
    auto before = host->screen();
    click(180, 389);
    click(180, 297);
    EXPECT_EQ(host->screen(), before);
}

TEST_F(Chooser, DriveWithoutDiskClosesSilentlyOnTheSampleDrive)
{
    tree.file("x.smp", 1);
    open();
    click(ROW_X, chooser_row_y(3));   // "[A:]"
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].result, "");
    EXPECT_EQ(runs()[0].cwd, "C:\\" + dos_paths::dos_dir(tree.path()));
    EXPECT_EQ(host->output(), "");
    // The program goes on: the next listing works.
    EXPECT_EQ(rows()[2], "x.smp");
    click(ROW_X, chooser_row_y(2));
    ASSERT_EQ(runs().size(), 2u);
    EXPECT_EQ(runs()[1].result, "x.smp");
}

TEST_F(Chooser, QuitInDirectoryModeLeavesTheDirectoryNavigatedTo)
{
    tree.dir("bank");
    tree.dir("bank/drums");
    tree.file("bank/no-file-listed.smp", 1);
    open(0, "SMP", 1);
    EXPECT_EQ(rows()[2], "bank <dir>");
    click(ROW_X, chooser_row_y(2));
    EXPECT_EQ(rows(),
              (std::vector<std::string>{". <dir>", ".. <dir>", "drums <dir>", "[A:]", "[B:]", "[C:]", "", "", "", ""}));
    click(ROW_X, chooser_row_y(2));
    click(rig::CHOOSER_QUIT_X, rig::CHOOSER_QUIT_Y);   // "Quit"
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].result, "");
    EXPECT_EQ(runs()[0].cwd, "C:\\" + dos_paths::dos_dir(tree.path() / "bank" / "drums"));
    // The chooser's area is cleared to the lower panel's colour.
    for (int x : {5, 100, 175, 210})
        for (int y : {290, 350, 425, 440}) EXPECT_EQ(host->pixel(x, y), main_background_color & 15) << x << "," << y;
}

TEST_F(Chooser, DrivesCanBeReachedInADirectoryOfAThousandFiles)
{
    for (int i = 0; i < 1000; ++i) tree.file("s" + std::to_string(1000 + i) + ".smp", 1);
    for (int i = 0; i < 20; ++i) tree.dir("d" + std::to_string(10 + i));
    open();
    const std::string here = "C:\\" + dos_paths::dos_dir(tree.path());
    // Holding the down arrow: the first repeat after 0.4 s, then one every
    // 50 ms, so 15 s scroll the whole list of 200 to its bottom.
    auto to_bottom = [&] {
        host->move(180, 389);
        ASSERT_TRUE(host->wait_idle());
        host->press();
        host->wait(15);
        host->release();
        away();
        const auto shown = rows();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + 7, shown.end()),
                  (std::vector<std::string>{"[A:]", "[B:]", "[C:]"}));
    };
    to_bottom();
    click(ROW_X, chooser_row_y(9));   // "[C:]": the list again, from its top, on drive C:
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(row(0), ". <dir>");
    int disk = -1;
    host->hold([&] { disk = host->machine().dos.files.get_disk(); });
    EXPECT_EQ(disk, 2);
    to_bottom();
    click(ROW_X, chooser_row_y(8));   // "[B:]": no disk, the chooser closes on the sample drive
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].result, "");
    EXPECT_EQ(runs()[0].cwd, here);
    to_bottom();                      // the next dialog
    click(ROW_X, chooser_row_y(7));   // "[A:]"
    ASSERT_EQ(runs().size(), 2u);
    EXPECT_EQ(runs()[1].result, "");
    EXPECT_EQ(runs()[1].cwd, here);
}
