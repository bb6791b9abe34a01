#include "zebfx/patch_request.h"

#include <cstdint>

#include "core/state/patch_settings.h"
#include "core/state/state.h"
#include "synth/engine/patch_engine.h"
#include "synth/engine/patch_sliders.h"
#include "synth/engine/patch_state.h"
#include "zebfx/fx_error.h"
#include "zebfx/nearest_name.h"

using namespace synth;

namespace {

// The drawing mode of the user pattern holds the pointer to columns 502 to
// 600 and rows 351 to 451 of the preview box (synth/envelope_drawing.cpp):
// heights 0 to 100 for its first 99 columns.
constexpr int USER_COLUMNS = 99;
constexpr int USER_HEIGHT_MAX = 100;

// The tick-byte patch (math_mode 9) reads the BIOS tick byte before each
// of its three terms and pauses 1 ms between them. Here the count starts at
// the tick given and moves on as those pauses pass on a machine whose
// computing takes no time: one tick every 65,536 timer cycles (the power-on
// rate), each pause 1,193 cycles (1 ms of 1,193,182 Hz, rounded as the
// machine's clock does).
constexpr uint64_t TICK_CYCLES = 65536;
constexpr uint64_t PAUSE_CYCLES = 1193;
unsigned noise_start = 0;
uint64_t noise_cycles = 0;
signed char noise_tick() { return static_cast<signed char>(noise_start + noise_cycles / TICK_CYCLES); }
void noise_pause() { noise_cycles += PAUSE_CYCLES; }

const PatchSlider* const sliders[] = {&volume_slider, &order1_slider, &order2_slider, &order3_slider,
                                      &amp1_slider,   &amp2_slider,   &amp3_slider,   &duration_slider};

int& field_of(PatchRequest& p, const PatchSlider* s)
{
    if (s == &volume_slider) return p.volume;
    if (s == &order1_slider) return p.order[0];
    if (s == &order2_slider) return p.order[1];
    if (s == &order3_slider) return p.order[2];
    if (s == &amp1_slider) return p.amp[0];
    if (s == &amp2_slider) return p.amp[1];
    if (s == &amp3_slider) return p.amp[2];
    return p.duration;
}

// A setting's number, named in messages as it was written.
int setting_in(const std::string& name, const std::string& text, int lowest, int highest)
{
    return number_in(name + "=" + text, text, lowest, highest);
}

// A type by number or by name, matched as every name is.
int type_of(const std::string& text)
{
    int value = 0;
    if (parse_number(text, value)) return setting_in("type", text, 1, PATCH_TYPES);
    std::vector<std::string> names;
    for (int t = 1; t <= PATCH_TYPES; ++t) {
        if (same_name(text, patch_type_name(t))) return t;
        names.push_back(patch_type_name(t));
    }
    usage_error("type=" + text + ": no such patch type" + nearest_hint(text, names) + " (zebfx --list shows them all)");
}

std::vector<int> heights_of(const std::string& text)
{
    std::vector<int> heights;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = text.find(',', at);
        heights.push_back(setting_in("user", text.substr(at, comma - at), 0, USER_HEIGHT_MAX));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (heights.size() > static_cast<std::size_t>(USER_COLUMNS))
        usage_error("user=: " + std::to_string(heights.size()) + " heights, the pattern has room for " +
                    std::to_string(USER_COLUMNS));
    return heights;
}

// The drawing mode (synth/envelope_drawing.cpp): the pattern as heights,
// the columns drawn, turned back into level changes.
void draw_user_pattern(const std::vector<int>& heights)
{
    user_heights_from_levels();
    for (std::size_t k = 0; k < heights.size(); ++k) prog_env[k] = heights[k];
    user_levels_from_heights();
}

}   // namespace

int patch_type_count() { return PATCH_TYPES; }
int user_columns() { return USER_COLUMNS; }
int user_height_max() { return USER_HEIGHT_MAX; }

std::string patch_type_name(int type)
{
    std::string name;
    for (const char* c = math_names[type - 1]; *c; ++c) {
        if (*c == ' ' && name.empty()) continue;
        name += *c == ' ' ? '-' : (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
    }
    return name;
}

PatchRequest default_patch()
{
    reset_patch_settings();
    enter_patch_state();
    PatchRequest p{};
    p.type = math_mode + 1;
    p.volume = volume_of(amp);
    p.order[0] = first;
    p.order[1] = second;
    p.order[2] = third;
    p.amp[0] = amp1;
    p.amp[1] = amp2;
    p.amp[2] = amp3;
    p.duration = duration;
    p.envelope = envl;
    return p;
}

std::vector<PatchSettingInfo> patch_setting_infos(const PatchRequest& defaults)
{
    PatchRequest d = defaults;
    std::vector<PatchSettingInfo> infos;
    infos.push_back({"type", 1, PATCH_TYPES, d.type});
    for (const PatchSlider* s : sliders) infos.push_back({s->name, s->lowest, highest_value(*s), field_of(d, s)});
    infos.push_back({"envelope", 1, USER_PATTERN, d.envelope});
    return infos;
}

std::vector<std::string> patch_setting_names()
{
    std::vector<std::string> names = {"type"};
    for (const PatchSlider* s : sliders) names.push_back(s->name);
    names.push_back("envelope");
    names.push_back("user");
    return names;
}

bool is_patch_setting(const std::string& name)
{
    for (const std::string& n : patch_setting_names())
        if (same_name(name, n)) return true;
    return false;
}

void set_patch_value(PatchRequest& patch, const std::string& assignment)
{
    const std::size_t eq = assignment.find('=');
    const std::string name = assignment.substr(0, eq);
    const std::string text = eq == std::string::npos ? "" : assignment.substr(eq + 1);
    if (!is_patch_setting(name))
        usage_error("unknown patch setting '" + name + "'" + nearest_hint(name, patch_setting_names()) +
                    " (zebfx --list shows them all)");
    if (eq == std::string::npos) usage_error(name + " needs a value: " + name + "=VALUE");
    for (const PatchSlider* s : sliders) {
        if (same_name(name, s->name)) {
            field_of(patch, s) = setting_in(name, text, s->lowest, highest_value(*s));
            return;
        }
    }
    if (same_name(name, "type")) {
        patch.type = type_of(text);
    } else if (same_name(name, "envelope")) {
        patch.envelope = setting_in(name, text, 1, USER_PATTERN);
    } else {
        patch.user = heights_of(text);
    }
}

bool is_patch_assignment(const std::string& word)
{
    const std::size_t eq = word.find('=');
    return eq != std::string::npos && is_patch_setting(word.substr(0, eq));
}

void check_patch(const PatchRequest& patch)
{
    if (!patch.user.empty() && patch.envelope != USER_PATTERN)
        usage_error("user= draws envelope pattern " + std::to_string(USER_PATTERN) +
                    ": give envelope=" + std::to_string(USER_PATTERN) + " with it");
}

void create_patch(const PatchRequest& patch, unsigned tick)
{
    math_mode = static_cast<signed char>(patch.type - 1);
    amp = amp_of(patch.volume);
    first = patch.order[0];
    second = patch.order[1];
    third = patch.order[2];
    amp1 = patch.amp[0];
    amp2 = patch.amp[1];
    amp3 = patch.amp[2];
    duration = patch.duration;

    // Entering the screen, then the envelope arrows: each step moves
    // change_ptr one pattern on and draws that pattern's preview. Every
    // preview leaves its pen row in y inside the box (rows 351 to 451),
    // above the zero line, which is all the Prototype patch reads of it.
    enter_patch_state();
    envl = old_envl = patch.envelope;
    change_ptr = orig_change_ptr = (patch.envelope - 1) * PRESET_POINTS;
    y = 451.0f;
    if (!patch.user.empty()) draw_user_pattern(patch.user);

    noise_start = tick;
    noise_cycles = 0;
    PatchHooks hooks;
    hooks.tick_byte = noise_tick;
    hooks.pause_ms = noise_pause;
    generate_patch(hooks);
}
