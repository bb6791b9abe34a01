#include "editor_fixture.h"

#include "core/state.h"
#include "core/zeb_main.h"

EditorTest::EditorTest() : start(tree.dir("start")), samples(tree.dir("samples")) {}

void EditorTest::launch(int mode, const std::string& extension)
{
    // zeb.cfg: device, mode, fourteen colours, drive byte, directory, extension.
    std::string cfg = "0\r\n" + std::to_string(mode) + "\r\n";
    for (int c : {15, 2, 9, 15, 7, 15, 15, 4, 0, 8, 3, 14, 8, 9}) cfg += std::to_string(c) + "\r\n";
    cfg += std::string(1, '\x02') + "\r\n" + TempTree::dos_dir(samples) + "\r\n" + extension + "\r\n";
    std::vector<uint8_t> bytes(cfg.begin(), cfg.end());
    TempTree::write(start / "zeb.cfg", bytes);

    reset_state();
    host = std::make_unique<ScriptHost>(test_config(start.string()));
    host->start(zeb_main);
    ASSERT_TRUE(host->wait_idle());
    host->click(320, 240);   // past the title screen
    ASSERT_TRUE(host->wait_idle());
    away();
}

void EditorTest::load_row(int row)
{
    click(MENU_X, LOAD_Y);
    click(MENU_X, chooser_row_y(row));
}

void EditorTest::save_as(const std::string& typed)
{
    click(MENU_X, SAVE_Y);
    host->type(typed);
    host->key(13);
    ASSERT_TRUE(host->wait_idle());
}

void EditorTest::click(int x, int y)
{
    host->click(x, y);
    away();
}

void EditorTest::away()
{
    host->move(600, 470);
    ASSERT_TRUE(host->wait_idle());
}

std::vector<uint8_t> EditorTest::sample() const { return std::vector<uint8_t>(smp_wave, smp_wave + length); }

std::string EditorTest::name() const { return smp_name; }
