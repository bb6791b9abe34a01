/*
 * Works the editor through its own clicks, file chooser and screen, so a loaded wave or a marked
 * range arises as it would for a user.
 */
#include "editor_session.h"

#include "core/state/state.h"

std::vector<uint8_t> pattern(std::size_t n)
{
    std::vector<uint8_t> v(n);
    // Without i / 251 the values would repeat after 256 samples; with it, index 256 holds 1 where
    // index 0 holds 0.
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 7 + i / 251) % 256);
    return v;
}

void EditorSession::load(const std::vector<uint8_t>& wave)
{
    // The loader leaves the file's last byte out.
    std::vector<uint8_t> bytes = wave;
    bytes.push_back(0);
    write_sample("a.smp", bytes);
    load_row(2);   // the chooser's rows: ".", "..", "A.SMP"
    ASSERT_EQ(length, wave.size());
}

void EditorSession::mark(int first, int second)
{
    host->click(at::BUF_X, at::B_MARKING);
    host->click(first, at::SCOPE_Y);
    host->click(second, at::SCOPE_Y);
    away();
}

int EditorSession::meter_end(int row)
{
    int end = 490;
    for (int x = 491; x <= 619; ++x)
        if (host->pixel(x, row) == 7) end = x;
    return end;
}
