#include "editor_session.h"

#include <cstdlib>
#include <fstream>

#include "core/state.h"
#include "core/zeb_main.h"

namespace {
void write_file(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A directory below C: (the host root) in DOS form, without the leading "\".
std::string dos_form(const fs::path& host_dir)
{
    std::string out;
    for (const auto& part : fs::absolute(host_dir).lexically_normal().relative_path()) {
        if (part.empty()) continue;
        if (!out.empty()) out += '\\';
        out += part.string();
    }
    return out;
}
}  // namespace

std::vector<uint8_t> pattern(std::size_t n)
{
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 7 + i / 251) % 256);
    return v;
}

void EditorSession::SetUp()
{
    char dir[] = "/tmp/zeb_editing_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root = dir;
    samples_dir = root / "samples";
    fs::create_directory(samples_dir);

    // zeb.cfg: device, sample mode, the fourteen default colours, drive C:,
    // the sample directory, the extension.
    std::string cfg = "0\r\n0\r\n";
    for (int c : {15, 2, 9, 15, 7, 15, 15, 4, 0, 8, 3, 14, 8, 9}) cfg += std::to_string(c) + "\r\n";
    cfg += std::string(1, '\x02') + "\r\n" + dos_form(samples_dir) + "\r\nSMP\r\n";
    write_file(root / "zeb.cfg", std::vector<uint8_t>(cfg.begin(), cfg.end()));

    reset_state();
    host = std::make_unique<ScriptHost>(test_config(root.string()));
    host->start(zeb_main);
    ASSERT_TRUE(host->wait_idle());
    host->click(320, 240);   // past the title screen
    away();
}

void EditorSession::TearDown()
{
    host.reset();
    fs::remove_all(root);
}

void EditorSession::load(const std::vector<uint8_t>& samples)
{
    // The loader leaves the file's last byte out.
    std::vector<uint8_t> bytes = samples;
    bytes.push_back(0);
    write_file(samples_dir / "a.smp", bytes);
    menu_click(at::MENU_X, at::LOAD);
    menu_click(at::MENU_X, 318);   // the chooser's rows: ".", "..", "A.SMP"
    ASSERT_EQ(length, samples.size());
}

void EditorSession::menu_click(int x, int y)
{
    host->click(x, y);
    away();
}

void EditorSession::away()
{
    host->move(600, 470);
    ASSERT_TRUE(host->wait_idle());
}

void EditorSession::mark(int first, int second)
{
    host->click(at::BUF_X, at::B_MARKING);
    host->click(first, at::SCOPE_Y);
    host->click(second, at::SCOPE_Y);
    away();
}

std::vector<uint8_t> EditorSession::sample() const
{
    return std::vector<uint8_t>(smp_wave, smp_wave + length);
}

int EditorSession::meter_end(int row)
{
    int end = 490;
    for (int x = 491; x <= 619; ++x)
        if (host->pixel(x, row) == 7) end = x;
    return end;
}
