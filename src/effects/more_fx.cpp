#include "effects/more_fx.h"

#include "core/menu_poll.h"
#include "core/menus.h"
#include "effects/effect_command.h"
#include "effects/effect_menu.h"
#include "effects/undo.h"
#include "playback/play.h"

namespace {
constexpr int MORE_FX_PANEL = 6;

// The items from the top of the panel, one every ten rows: "Play Sample",
// the effects of this menu in the order of the effect table, "??????...",
// which does nothing, "UNDO" and "Quit".
void choose(int y, int& quit)
{
    int item = 0;
    auto next = [&] { return in_band(y, item_top(MORE_FX_PANEL, item++), 5); };
    if (next()) play_sample();
    for (const Effect* e : effect_table())
        if (e->menu == EffectMenu::more_fx && next()) effect_command(*e);
    next();
    if (next()) undo();
    if (next()) quit = 1;
}
}   // namespace

// The second effect menu, over the FX menu.
void more_fx() { effect_menu({.panel = MORE_FX_PANEL, .parent = 3, .left = 50, .right = 160}, choose); }
