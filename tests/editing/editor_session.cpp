#include "editor_session.h"

#include "core/state/state.h"

std::vector<uint8_t> pattern(std::size_t n)
{
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 7 + i / 251) % 256);
    return v;
}

void EditorSession::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(rig::launch(host, tree.path(), {.dir = dos_paths::dos_dir(samples_dir)}));
    away();
}

void EditorSession::load(const std::vector<uint8_t>& samples)
{
    // The loader leaves the file's last byte out.
    std::vector<uint8_t> bytes = samples;
    bytes.push_back(0);
    TempTree::write(samples_dir / "a.smp", bytes);
    menu_click(at::MENU_X, at::LOAD);
    menu_click(at::MENU_X, rig::chooser_row_y(2));   // the chooser's rows: ".", "..", "A.SMP"
    ASSERT_EQ(length, samples.size());
}

void EditorSession::menu_click(int x, int y)
{
    host->click(x, y);
    away();
}

void EditorSession::away() { rig::away(*host); }

void EditorSession::mark(int first, int second)
{
    host->click(at::BUF_X, at::B_MARKING);
    host->click(first, at::SCOPE_Y);
    host->click(second, at::SCOPE_Y);
    away();
}

std::vector<uint8_t> EditorSession::sample() const { return std::vector<uint8_t>(smp_wave, smp_wave + length); }

int EditorSession::meter_end(int row)
{
    int end = 490;
    for (int x = 491; x <= 619; ++x)
        if (host->pixel(x, row) == 7) end = x;
    return end;
}
