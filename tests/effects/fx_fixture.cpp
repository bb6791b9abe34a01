#include "fx_fixture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "../support/dos_paths.h"
#include "../support/screen_pixels.h"
#include "core/state/state.h"
#include "effects/math/effect.h"
#include "machine/machine_impl.h"

namespace {
Dialog named_dialog(const char* name) { return dialog_of(effect(name)); }
}   // namespace

const Effect& effect(const char* name)
{
    const Effect* e = effect_named(name);
    if (e == nullptr) throw std::invalid_argument(std::string("no effect is named ") + name);
    return *e;
}

Dialog dialog_of(const Effect& effect)
{
    const EffectDialog& d = effect.dialog;
    return {d.x, d.y, d.prompt, d.upper, d.lower};
}

const Dialog ECHO_DIALOG = named_dialog("echo");
const Dialog CLIP_DIALOG = named_dialog("clipping");
const Dialog AMPLITUDE_DIALOG = named_dialog("amplitude");
const Dialog CHORUS_DIALOG = named_dialog("chorus");
const Dialog DISTORT_DIALOG = named_dialog("distortion");
const Dialog FLANGE_DIALOG = named_dialog("flange");
const Dialog LIMIT_DIALOG = named_dialog("limiter");
const Dialog FADE_DIALOG = named_dialog("fadeout");

int Dialog::value_x() const { return x + 8 * static_cast<int>(std::strlen(prompt)) + 8; }

FxTest::FxTest() : start(tree.dir("start")), samples(tree.dir("samples")) {}

void FxTest::launch(int mode, const std::string& extension)
{
    rig::Settings settings;
    settings.mode = mode;
    settings.dir = dos_paths::dos_dir(samples);
    settings.extension = extension;
    rig::launch(host, start, settings);
    if (!HasFatalFailure()) away();
}

fs::path FxTest::write_file(const std::string& name, const std::vector<uint8_t>& bytes)
{
    TempTree::write(samples / name, bytes);
    return samples / name;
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

void FxTest::away() { rig::away(*host); }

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
    return ::text_at(host->screen(), x, y, chars, color);
}

bool FxTest::driver_cursor_shown()
{
    int x = 0, y = 0;
    return host->machine().driver_cursor(x, y);
}
