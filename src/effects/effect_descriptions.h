// What each effect shows of itself, as plain data: its name, its item in
// the effect menus and the dialog that asks for its value. The menus, the
// dialogs and the tests read these; nothing here calls the machine.
#pragma once

// The parameter dialog (prompt_box_II): its top left corner, its prompt,
// the range of the value and the value a run starts with.
struct EffectDialog {
    int x, y;
    const char* prompt;
    int lower, upper;
    int initial;
};

struct EffectDescription {
    const char* name;        // lower case, one word
    const char* menu_text;   // the item as its menu shows it
    bool asks;               // false: no dialog, `dialog` says nothing
    EffectDialog dialog;
};

// The FX menu.
inline constexpr EffectDescription chorus_effect{"chorus", "Chorus...", true, {200, 350, "Level:", 1, 99, 25}};
inline constexpr EffectDescription echo_effect{"echo", "Echo...", true, {200, 350, "Seconds x .01", 1, 200, 10}};
inline constexpr EffectDescription reverse_effect{"reverse", "Reverse", false, {}};
inline constexpr EffectDescription smooth_effect{"smooth", "Smooth", false, {}};
inline constexpr EffectDescription clipping_effect{
    "clipping", "Clipping...", true, {200, 350, "Clip Level:", 1, 127, 64}};
inline constexpr EffectDescription amplitude_effect{
    "amplitude", "Amplitude...", true, {200, 350, "Amplification:", -90, 90, 10}};
inline constexpr EffectDescription compress_effect{"compress", "Compress", false, {}};
inline constexpr EffectDescription expand_effect{"expand", "Expand", false, {}};

// The second effect menu.
inline constexpr EffectDescription noise_effect{"noise", "Noise", false, {}};
inline constexpr EffectDescription flange_effect{
    "flange", "Flange...", true, {205, 350, "Flange amount:", -99, 99, 25}};
inline constexpr EffectDescription limiter_effect{"limiter", "Limiter...", true, {205, 350, "Limit:", 1, 127, 15}};
inline constexpr EffectDescription distortion_effect{
    "distortion", "Distortion...", true, {205, 350, "Distortion:", 2, 200, 3}};
inline constexpr EffectDescription fadeout_effect{"fadeout", "Fade Out...", true, {205, 350, "Fade at:", 0, 100, 75}};
inline constexpr EffectDescription slewer_effect{"slewer", "Slewer...", false, {}};

// Every effect, in the order of the menus.
inline constexpr const EffectDescription* effect_descriptions[] = {
    &chorus_effect,    &echo_effect,       &reverse_effect, &smooth_effect, &clipping_effect,
    &amplitude_effect, &compress_effect,   &expand_effect,  &noise_effect,  &flange_effect,
    &limiter_effect,   &distortion_effect, &fadeout_effect, &slewer_effect};

// A run starts with every value inside its dialog's range.
static_assert([] {
    for (const EffectDescription* e : effect_descriptions)
        if (e->asks && (e->dialog.initial < e->dialog.lower || e->dialog.initial > e->dialog.upper)) return false;
    return true;
}());
