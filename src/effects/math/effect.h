// One effect, whole: its menu item, its dialog and the value it remembers,
// how the editor's command frames it, and the function that applies it.
// The menus, the dialog, the editor's command, zebfx and the tests read
// what they know of an effect here and nowhere else. An effect is one file
// of this folder, defining its Effect, and one row of effect_table.cpp.
// Nothing here touches the screen or the machine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "effects/math/progress.h"

// The menu that offers an effect.
enum class EffectMenu { fx, more_fx, edit };

// The parameter dialog (prompt_box_II): its top left corner, its prompt,
// the range of the value and the value a run starts with.
struct EffectDialog {
    int x, y;
    const char* prompt;
    int lower, upper;
    int initial;
};

// The progress panel: `rows` framed rows one under another from y 350,
// each from x `left` to `right`; the bar of row r grows from x 250 to
// `base` + count x 100 / total. No rows: no panel.
struct ProgressPanel {
    int left, right;
    int rows;
    int base;
};
// The one-row panels, as each effect has always drawn its own.
inline constexpr ProgressPanel narrow_panel{249, 351, 1, 250};
inline constexpr ProgressPanel wide_panel{250, 350, 1, 250};

// A rectangle of the screen, both corners included; {} is none.
struct ScreenArea {
    int left, top, right, bottom;
    constexpr bool empty() const { return right <= left; }
};

// The sample store as an effect changes it: the program's blocks and
// variables (core/state/state.h), or a test's.
struct SampleStore {
    uint8_t* wave;   // smp_wave
    uint16_t& length;
    uint16_t& wave_pos;
    uint8_t* scratch;   // temp_buffer_1
    uint8_t* copy;      // undo_wave: a copy of the sample taken before the work
    unsigned rate;      // play_speed, samples a second
};

// What one run of an effect is given.
struct EffectInput {
    int value = 0;   // its dialog's value
    Progress progress = nullptr;
    int (*random)() = nullptr;        // 0 to 32,767, seeded by the caller
    const uint8_t* bytes = nullptr;   // the file's bytes, for the effect that takes a file
    std::size_t count = 0;
};

struct Effect {
    const char* name;        // zebfx's word for it: lower case, one word
    const char* menu_text;   // its item as its menu shows it
    EffectMenu menu;
    const char* unit;   // what its value means, or what its file is (zebfx --list)
    // The value its dialog asks for, remembered for the run; nullptr: it asks none.
    int* value;
    EffectDialog dialog;

    // The editor's command, in the order it runs.
    bool waits;               // waits for the release of the buttons first
    bool copies_first;        // copies the sample to undo_wave before asking
    bool zero_is_nothing;     // a value of 0 does nothing and takes no snapshot
    ScreenArea clear_first;   // cleared after "DO IT!", before the work
    bool snapshot;            // takes the undo snapshot before it changes the sample
    bool resizes;             // may change the length: status, position bar and sample meter follow
    bool seeded;              // `random` is seeded from the BIOS tick byte as the work starts
    ProgressPanel panel;      // {}: none
    ScreenArea clear_last;    // cleared as the command ends, also after "QUIT", with the sample meter drawn anew
    bool takes_file;          // works on a file's bytes (the mixer, whose command is its own)

    void (*apply)(SampleStore& store, const EffectInput& in);

    constexpr bool asks() const { return value != nullptr; }
};

// Every effect: those of the FX menu and of the More FX menu, each in the
// order of its menu, then the mixer.
std::span<const Effect* const> effect_table();
// The effect whose name is `name`, or nullptr.
const Effect* effect_named(std::string_view name);
// Puts every effect's value back to its dialog's initial value (a fresh run).
void reset_effect_values();
// The one effect with a command of its own (effects/mixer.cpp): the
// mixer, in the edit menu.
extern const Effect mixer_effect;
// The seed drawn from the BIOS tick byte: the byte taken as signed.
unsigned tick_seed(uint8_t tick);
