/*
 * Turns test steps such as opening a menu or dragging a knob into mouse actions on the scripted
 * host. The dialog constants are looked up in the effect table by name at start-up, where an
 * unknown name throws and ends the program before any test. Click positions inside a dialog are
 * derived from its table entry.
 */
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

// Eight pixels per character and one more character: "Amplification:" has 14, so its number starts
// at x + 120.
int Dialog::value_x() const { return x + 8 * static_cast<int>(std::strlen(prompt)) + 8; }

void FxTest::open_fx()
{
    click(MENU_X, MAIN_EDIT);
    click(MENU_X, EDIT_FX);
}

void FxTest::open_more_fx() { click(MENU_X, FX_MORE); }

void FxTest::mix_row(int row)
{
    click(MENU_X, MAIN_EDIT);
    click(MENU_X, EDIT_MIX);
    click(MENU_X, chooser_row_y(row));
    click(MENU_X, EDIT_QUIT);
}

// Waits after each step so that the program handles press, move and release one by one. A failed
// ASSERT leaves just this helper; the calling test goes on.
void FxTest::drag_knob(const Dialog& d, int to_x)
{
    // At echo's initial 10 the knob covers x + 21 to x + 29, and the press lands on x + 31.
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

bool FxTest::driver_cursor_shown()
{
    int x = 0, y = 0;
    return host->machine().driver_cursor(x, y);
}
