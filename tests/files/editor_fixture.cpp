#include "editor_fixture.h"

#include "core/state/state.h"

void EditorTest::launch(int mode, const std::string& extension)
{
    ASSERT_NO_FATAL_FAILURE(
        rig::launch(host, start, {.mode = mode, .dir = dos_paths::dos_dir(samples), .extension = extension}));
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

void EditorTest::away() { rig::away(*host); }

std::vector<uint8_t> EditorTest::sample() const { return std::vector<uint8_t>(smp_wave, smp_wave + length); }

std::string EditorTest::name() const { return smp_name; }
