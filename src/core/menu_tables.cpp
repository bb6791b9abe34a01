/*
 * Supplies the item texts of the menus, as fixed arrays or as lists put together on first use. The
 * two effect menus go through effect_notes, which picks from the effect table the entries that
 * belong to the menu asked for, so an effect added to that table appears without a change here.
 */
#include "core/menu_tables.h"

#include <initializer_list>
#include <vector>

#include "effects/math/effect.h"

const char* const orders_1[] = {"Load file", "Save file",   "Configure...",      "\x11 pan left", "\x10 pan right",
                                "Edit...",   "Play sample", "Whole sample view", "Quit",          "@"};
const char* const edit_notes[] = {"Play sample", "FX...",     "Patches...", "Redraw", "Edit...",
                                  "New wave",    "Free form", "Mix..",      "Quit",   "@"};
const char* const math_notes[] = {"Play sample", "Whole sample view", "Create Sample", "Quit", "@"};
// The items after the heading keep the order of the rows configure() tests, ten apart: "Sample
// path" at 370, "Quit" at 420.
const char* const options[] = {"Current configuration:",
                               "Sample path......",
                               "Sample mode......",
                               "Sample Extension.",
                               "Sound device.....",
                               "Colors",
                               "Quit",
                               "@"};
const char* const status_notes[] = {"File:", "Size:", "Position:", "@"};
// The index is the device number kept in dac_mode, 0 to 5; "Quit" at 6 matches the value device_at
// gives for leaving.
const char* const dac_modes[7] = {
    "DAC on LPT1", "DAC on LPT2", "Stereo DAC LPT1", "Stereo DAC LPT2", "DAC: LPT1 & LPT2", "SoundBlaster", "Quit"};

namespace {
// `first`, the items of the effects `menu` offers in the order of the
// effect table, the items in `last` and the end marker.
std::vector<const char*> effect_notes(EffectMenu menu, const char* first, std::initializer_list<const char*> last)
{
    std::vector<const char*> notes = {first};
    for (const Effect* e : effect_table())
        if (e->menu == menu) notes.push_back(e->menu_text);
    notes.insert(notes.end(), last);
    notes.push_back("@");
    return notes;
}
}   // namespace

const char* const* fx_notes()
{
    // Built once and kept for the run, so the pointer returned stays valid after the call.
    static const std::vector<const char*> notes =
        effect_notes(EffectMenu::fx, "Play sample", {"UNDO", "More FX", "Quit"});
    return notes.data();
}

const char* const* more_fx_notes()
{
    static const std::vector<const char*> notes =
        effect_notes(EffectMenu::more_fx, "Play Sample", {"??????...", "UNDO", "Quit"});
    return notes.data();
}
