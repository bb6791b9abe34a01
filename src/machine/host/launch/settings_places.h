// Where a desktop program keeps its settings: the user's directory from
// XDG_CONFIG_HOME (~/.config when unset or empty), and the system's
// defaults from XDG_CONFIG_DIRS (/etc/xdg when unset or empty), each with
// "zeb" added, in the DOS form the machine's MachineConfig takes.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct SettingsPlaces {
    std::string user;                  // "" when neither XDG_CONFIG_HOME nor HOME names a directory
    std::vector<std::string> system;   // in search order
};

// `env` gives a variable's value, "" when unset. Relative paths in the
// variables are ignored, as the XDG base directory rules say.
SettingsPlaces settings_places(const std::function<std::string(const char*)>& env);
