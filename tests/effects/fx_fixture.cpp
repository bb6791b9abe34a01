#include "fx_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/effect_parameters.h"
#include "core/state.h"
#include "effects/effect_descriptions.h"
#include "machine/graphics/bitmap_font.h"
#include "machine/machine_impl.h"
#include "startup/zeb_main.h"

namespace {
constexpr Dialog dialog_of(const EffectDescription& effect)
{
    const EffectDialog& d = effect.dialog;
    return {d.x, d.y, d.prompt, d.upper, d.lower};
}
}   // namespace

const Dialog ECHO_DIALOG = dialog_of(echo_effect);
const Dialog CLIP_DIALOG = dialog_of(clipping_effect);
const Dialog AMPLITUDE_DIALOG = dialog_of(amplitude_effect);
const Dialog CHORUS_DIALOG = dialog_of(chorus_effect);
const Dialog DISTORT_DIALOG = dialog_of(distortion_effect);
const Dialog FLANGE_DIALOG = dialog_of(flange_effect);
const Dialog LIMIT_DIALOG = dialog_of(limiter_effect);
const Dialog FADE_DIALOG = dialog_of(fadeout_effect);

int Dialog::value_x() const { return x + 8 * static_cast<int>(std::strlen(prompt)) + 8; }

namespace {
std::string dos_dir(const fs::path& host)
{
    std::string out;
    for (const auto& part : fs::absolute(host).lexically_normal().relative_path()) {
        if (part.empty()) continue;
        if (!out.empty()) out += '\\';
        out += part.string();
    }
    return out;
}
}   // namespace

FxTest::FxTest()
{
    char pattern[] = "/tmp/zeb_fx_XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    root = pattern;
    start = root / "start";
    samples = root / "samples";
    fs::create_directories(start);
    fs::create_directories(samples);
}

FxTest::~FxTest()
{
    host.reset();
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void FxTest::launch(int mode, const std::string& extension)
{
    std::string cfg = "0\r\n" + std::to_string(mode) + "\r\n";
    for (int c : {15, 2, 9, 15, 7, 15, 15, 4, 0, 8, 3, 14, 8, 9}) cfg += std::to_string(c) + "\r\n";
    cfg += std::string(1, '\x02') + "\r\n" + dos_dir(samples) + "\r\n" + extension + "\r\n";
    std::ofstream(start / "zeb.cfg", std::ios::binary) << cfg;

    reset_state();
    reset_effect_parameters();
    host = std::make_unique<ScriptHost>(test_config(start.string()));
    host->start(zeb_main);
    ASSERT_TRUE(host->wait_idle());
    host->click(320, 240);   // past the title screen
    away();
}

fs::path FxTest::write_file(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const fs::path p = samples / name;
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
}

void FxTest::load_row(int row)
{
    click(MENU_X, MAIN_LOAD);
    click(MENU_X, chooser_row_y(row));
}

void FxTest::open_fx()
{
    click(MENU_X, MAIN_EDIT);
    click(MENU_X, EDIT_FX);
}

void FxTest::open_more_fx() { click(MENU_X, FX_MORE); }

void FxTest::click(int x, int y, int buttons)
{
    host->click(x, y, buttons);
    away();
}

void FxTest::away()
{
    host->move(600, 470);
    ASSERT_TRUE(host->wait_idle());
}

void FxTest::drag_knob(const Dialog& d, int to_x)
{
    host->move(d.x + d.lo() + 30, d.y + 25);   // on the track, off the knob
    ASSERT_TRUE(host->wait_idle());
    host->press(1);
    ASSERT_TRUE(host->wait_idle());
    host->move(to_x, d.y + 25);
    ASSERT_TRUE(host->wait_idle());
    host->release(1);
    ASSERT_TRUE(host->wait_idle());
}

void FxTest::do_it(const Dialog& d, int buttons) { click(d.x + 30, d.y + 43, buttons); }

void FxTest::quit_dialog(const Dialog& d, int buttons) { click(d.x + d.width() - 40, d.y + 43, buttons); }

std::vector<uint8_t> FxTest::sample() const { return std::vector<uint8_t>(smp_wave, smp_wave + length); }

void FxTest::set_sample(const std::vector<uint8_t>& bytes)
{
    std::copy(bytes.begin(), bytes.end(), smp_wave);
    length = static_cast<uint16_t>(bytes.size());
}

std::string FxTest::text_at(int x, int y, int chars, int color)
{
    const std::vector<uint8_t> s = host->screen();
    std::string out;
    for (int c = 0; c < chars; ++c) {
        uint8_t rows[8] = {};
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b)
                if ((s[(y + r) * 640 + x + 8 * c + b] & 15) == (color & 15))
                    rows[r] = static_cast<uint8_t>(rows[r] | (0x80 >> b));
        char found = '?';
        for (int ch = 32; ch < 127; ++ch) {
            const uint8_t* g = bitmap_font::glyph(static_cast<unsigned char>(ch));
            if (std::equal(rows, rows + 8, g)) {
                found = static_cast<char>(ch);
                break;
            }
        }
        out += found;
    }
    return out;
}

bool FxTest::driver_cursor_shown()
{
    int x = 0, y = 0;
    return host->machine().driver_cursor(x, y);
}
