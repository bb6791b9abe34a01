// The patch settings of zebfx --patch, as the patch editor has them, and
// "Create Sample" on a fresh visit of its screen with them.
#pragma once
#include <string>
#include <vector>

struct PatchRequest {
    int type;   // 1 to 11, the patch editor's order
    int volume;
    int order[3];
    int amp[3];
    int duration;            // hundredths of a second
    int envelope;            // 1 to 6; 6 is the user pattern
    std::vector<int> user;   // heights drawn over the user pattern, from its first column
};

// The patch editor's settings at the start of a run.
PatchRequest default_patch();

// The settings' names, in the order of --list; matched as every name is
// (name_key in zebfx/nearest_name.h).
std::vector<std::string> patch_setting_names();
bool is_patch_setting(const std::string& name);
// One SETTING=VALUE; throws FxError (usage) naming the setting and its range.
void set_patch_value(PatchRequest& patch, const std::string& assignment);
// True when `word` is SETTING=VALUE for a setting of the patch editor.
bool is_patch_assignment(const std::string& word);
// Throws FxError (usage) when the settings do not go together.
void check_patch(const PatchRequest& patch);

// The settings and types for --list and the messages.
struct PatchSettingInfo {
    std::string name;
    int lowest, highest, initial;
};
std::vector<PatchSettingInfo> patch_setting_infos(const PatchRequest& defaults);
std::string patch_type_name(int type);   // "sinusoidal-plus"
int patch_type_count();
// The user pattern: columns that can be drawn, and the highest height.
int user_columns();
int user_height_max();

// Fills the sample store with the patch, as "Create Sample" does right after
// the patch editor is entered and set to `patch`. The tick byte of the
// tick-byte patch (math_mode 9) starts at `tick` (0 to 255).
void create_patch(const PatchRequest& patch, unsigned tick);
