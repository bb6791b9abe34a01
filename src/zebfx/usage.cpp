/*
 * Builds the texts for help, version and list as strings and leaves the printing to the caller.
 * The usage text is fixed except for the mixer effect's name, while the list is put together at
 * each call from the effect table and the patch settings, so their ranges and defaults are the
 * ones in force. The units of the patch settings come from a table here, joined to the settings by
 * name.
 */
#include "zebfx/usage.h"

#include <cstdarg>
#include <cstdio>

#include "zebfx/effect_steps.h"
#include "zebfx/patch_request.h"

namespace {
constexpr const char* VERSION = "zebfx 1.0";

// Declared apart from its definition because GCC does not accept the attribute on a definition;
// with it the compiler checks each call's arguments against the format.
std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string line(const char* format, ...)
{
    // vsnprintf cuts a longer text to 255 characters; the newline is added afterwards, so even a
    // cut line ends properly.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::string(text) + "\n";
}

// The meaning and unit of each patch setting, for --list (the effects' are
// in the effect table).
struct ValueUnit {
    const char* name;
    const char* unit;
};
// The names must be spelled exactly as patch_setting_infos gives them, since unit_of compares them
// without name_key. "user" has no row because list_text writes its lines itself.
constexpr ValueUnit UNITS[] = {
    {"type", "patch type, below"},
    {"volume", "level: the envelope over 51-N"},
    {"order1", "partial 1, 4.77 Hz a step (25: 119 Hz)"},
    {"order2", "partial 2, 4.77 Hz a step"},
    {"order3", "partial 3, 4.77 Hz a step"},
    {"amp1", "partial 1's starting amplitude"},
    {"amp2", "partial 2's starting amplitude"},
    {"amp3", "partial 3's starting amplitude"},
    {"duration", "length, hundredths of a second"},
    {"envelope", "pattern; 6 is the user's, user="},
};

const char* unit_of(const std::string& name)
{
    for (const ValueUnit& u : UNITS)
        if (name == u.name) return u.unit;
    // Empty rather than null, because the result is passed to a %s.
    return "";
}
}   // namespace

std::string usage_text()
{
    const std::string file_word = std::string(mixer_effect.name) + "=FILE";
    return "Usage: zebfx IN OUT [EFFECT[=VALUE] ...]\n"
           "       zebfx --patch [SETTING=VALUE ...] OUT\n"
           "       zebfx --help | --version | --list\n"
           "\n"
           "Applies ZEB's effects to the sample IN, in the order given, and writes\n"
           "the result as OUT; or makes a patch as the patch editor's \"Create\n"
           "Sample\" does and writes it as OUT. Files are read and written as the\n"
           "editor loads and saves them, the extension of each name standing for\n"
           "the configured one: WAV, AIF(F) and FLA(C) are sound files, OGG and MP3\n"
           "are only read, any other name holds raw bytes. \"-\" is standard input\n"
           "or output, raw bytes.\n"
           "\n"
           "An EFFECT without a VALUE takes the value its dialog shows: its\n"
           "default, or the value the same effect was given earlier on the line.\n"
           "A VALUE is joined to its name by \"=\" (echo=25). " +
           file_word +
           " mixes FILE\n"
           "into the sample. Effects, settings and patch types are named in any\n"
           "case, with or without dashes (Fade-Out, TYPE=Warp1).\n"
           "\n"
           "  --amiga        raw input holds signed samples (AMIGA samples)\n"
           "  --seed N       the BIOS tick byte (0 to 255) that noise and the Noise\n"
           "                 patch start from; without it, the time of day's\n"
           "  --list         every effect and patch setting: range, default, unit\n"
           "  -h, --help     this text\n"
           "  -V, --version  the version\n"
           "\n"
           "Exit status: 0 when OUT was written whole, 1 when a file could not be\n"
           "read or written, 2 when the command line is wrong.\n";
}

std::string version_text() { return std::string(VERSION) + "\n"; }

std::string list_text()
{
    std::string t = "Effects, EFFECT[=VALUE], in the order of the FX and More FX menus:\n";
    for (const Effect* e : effect_table()) {
        // Tested before asks(), so an effect that takes a file is listed with =FILE and no range.
        if (e->takes_file) {
            t += line("  %-11s %s", (std::string(e->name) + "=FILE").c_str(), e->unit);
        } else if (!e->asks()) {
            t += line("  %-11s %s", e->name, "no value");
        } else {
            const EffectDialog& d = e->dialog;
            t += line("  %-11s %3d to %-3d  default %-3d  %s", e->name, d.lower, d.upper, d.initial, e->unit);
        }
    }
    // This resets the editor's global patch settings and enters the patch state, so making the
    // list changes shared state.
    const PatchRequest defaults = default_patch();
    t += "\nPatch settings, --patch SETTING=VALUE:\n";
    for (const PatchSettingInfo& s : patch_setting_infos(defaults))
        t += line("  %-11s %3d to %-3d  default %-3d  %s", s.name.c_str(), s.lowest, s.highest, s.initial,
                  unit_of(s.name));
    // The pattern number is the highest value of the last entry, so envelope must stay last in
    // patch_setting_infos.
    t += line("  %-11s up to %d heights, 0 to %d, comma-separated: envelope %d drawn", "user", user_columns(),
              user_height_max(), patch_setting_infos(defaults).back().highest);
    // The empty name still fills its 11 columns, which lines this text up under the line above.
    t += line("  %-11s column by column; columns not given keep the default pattern", "");
    t += "\nPatch types, type=NUMBER or type=NAME:\n";
    // Counted from 1, as patch_type_name looks up type - 1.
    for (int type = 1; type <= patch_type_count(); ++type) t += line("  %2d %s", type, patch_type_name(type).c_str());
    return t;
}
