// ZEB in a window: the command line read, then the machine switched on over
// SDL, running the editor.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/host/launch/command_line.h"
#include "machine/host/launch/settings_places.h"
#include "machine/host/window/sdl_host.h"
#include "machine/safe_text.h"
#include "startup/version.h"
#include "startup/zeb_main.h"

namespace {

// The one source of the usage, which the manual page is made from.
const char USAGE[] = "Usage: zeb [FILE | DIR]\n"
                     "       zeb --help | --version\n"
                     "\n"
                     "ZEB, the editor for 8-bit mono sound samples, in a window of its own.\n"
                     "Everything is done with the mouse on one 640 x 480 screen.\n"
                     "\n"
                     "  FILE           load FILE after the title screen, as \"Load file\" does;\n"
                     "                 its directory is the current one for this run\n"
                     "  DIR            the sample directory for this run\n"
                     "  -h, --help     show this help and exit\n"
                     "  -V, --version  show the version and exit\n"
                     "\n"
                     "Keys:\n"
                     "  Alt+Enter, F11  switch between the window and the full screen\n"
                     "  Escape          leave the file name box unsaved, or the envelope drawing\n"
                     "  Enter           end a file name or an extension\n"
                     "  Backspace       take back the last character of a file name\n"
                     "\n"
                     "Files:\n"
                     "  zeb.cfg  the settings: in the start directory when it has one there;\n"
                     "           else $XDG_CONFIG_HOME/zeb/zeb.cfg (~/.config/zeb/zeb.cfg), written\n"
                     "           when the configuration menu is left; until that exists, the\n"
                     "           defaults in $XDG_CONFIG_DIRS/zeb/zeb.cfg (/etc/xdg/zeb/zeb.cfg)\n"
                     "           are read. Without a zeb.cfg that names one, the sample\n"
                     "           directory is the directory zeb is started in.\n"
                     "\n"
                     "Environment:\n"
                     "  XDG_CONFIG_HOME  the user's settings directory (default ~/.config)\n"
                     "  XDG_CONFIG_DIRS  the system's settings directories (default /etc/xdg)\n"
                     "  SDL_AUDIODRIVER  the sound card's driver (pulseaudio, pipewire, alsa, disk, ...)\n"
                     "  SDL_VIDEODRIVER  the display's driver (x11, wayland; offscreen: no window)\n"
                     "\n"
                     "Exit status:\n"
                     "  0  --help or --version\n"
                     "  1  the editor ran and ended (a normal Quit too), or could not start\n"
                     "  2  the command line is wrong\n";

// One line on standard error; what came from the command line or the file
// system is shown escaped, never as bytes the terminal would obey.
void say(const std::string& line) { std::fprintf(stderr, "zeb: %s\n", safe_text(line).c_str()); }

// Where a sample is kept when the editor is ended with no one to ask:
// $XDG_STATE_HOME/zeb, or ~/.local/state/zeb when that is unset, empty or
// no absolute path; "" when HOME names no directory either.
std::string keep_directory()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/zeb";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return "";
    return std::string(home) + (home[1] == '\0' ? "" : "/") + ".local/state/zeb";
}

}   // namespace

int main(int argc, char** argv)
{
    const CommandLine line = read_command_line(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
    case CommandLine::Action::help: std::fputs(USAGE, stdout); return 0;
    case CommandLine::Action::version: std::puts(ZEB_VERSION); return 0;
    case CommandLine::Action::usage_error:
        say(line.problem);
        std::fputs(USAGE, stderr);
        return 2;
    case CommandLine::Action::no_directory: say("no such directory: " + line.problem); return 1;
    case CommandLine::Action::cannot_use: say("cannot use " + line.problem + ": " + line.reason); return 1;
    case CommandLine::Action::run: break;
    }
    if (!line.start_directory_problem.empty())
        say("the start directory cannot be used: " + line.start_directory_problem + "; zeb.cfg is not used");
    MachineConfig config;
    config.arguments = line.arguments;
    const SettingsPlaces places = settings_places([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
    config.user_settings_dir = places.user;
    config.system_settings_dirs = places.system;
    config.keep_dir = keep_directory();
    return run_in_window(zeb_main, config);
}
