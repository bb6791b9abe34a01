#include "machine/host/launch/settings_places.h"

#include "machine/host/launch/command_line.h"

namespace {

// A usable base directory: absolute, as the rules require, and one the
// DOS layer can name (a backslash would split it into other directories).
bool absolute(const std::string& path)
{
    return !path.empty() && path[0] == '/' && path.find('\\') == std::string::npos;
}

std::string zeb_dir(std::string base)
{
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string dos = dos_form(base == "/" ? "/zeb" : base + "/zeb");
    return dos + "\\";
}

}   // namespace

SettingsPlaces settings_places(const std::function<std::string(const char*)>& env)
{
    SettingsPlaces out;
    const std::string config_home = env("XDG_CONFIG_HOME");
    const std::string home = env("HOME");
    if (absolute(config_home))
        out.user = zeb_dir(config_home);
    else if (absolute(home))
        out.user = zeb_dir((home == "/" ? "" : home) + "/.config");

    std::string dirs = env("XDG_CONFIG_DIRS");
    if (dirs.empty()) dirs = "/etc/xdg";
    std::size_t at = 0;
    while (at <= dirs.size()) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(at, end - at);
        if (absolute(dir)) out.system.push_back(zeb_dir(dir));
        at = end + 1;
    }
    return out;
}
