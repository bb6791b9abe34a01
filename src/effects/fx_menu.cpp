#include "effects/fx_menu.h"

#include "core/menu_poll.h"
#include "core/menus.h"
#include "effects/effect_command.h"
#include "effects/effect_menu.h"
#include "effects/more_fx.h"
#include "effects/undo.h"
#include "playback/play.h"

namespace {
constexpr int FX_PANEL = 3;

// The items from the top of the panel, one every ten rows: "Play sample",
// the effects of this menu in the order of the effect table, "UNDO",
// "More FX" and "Quit".
void choose(int y, int& quit)
{
    int item = 0;
    auto next = [&] { return in_band(y, item_top(FX_PANEL, item++), 5); };
    if (next()) play_sample();
    for (const Effect* e : effect_table())
        if (e->menu == EffectMenu::fx && next()) effect_command(*e);
    if (next()) undo();
    if (next()) more_fx();
    if (next()) quit = 1;
}
}   // namespace

// The FX menu, over the edit menu.
void fx() { effect_menu({.panel = FX_PANEL, .parent = 2, .left = 43, .right = 158}, choose); }
