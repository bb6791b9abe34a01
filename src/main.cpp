// ZEB in a window: the machine switched on over SDL, running the editor.
#include "machine/host/sdl_host.h"
#include "startup/zeb_main.h"

int main() { return run_in_window(zeb_main, MachineConfig{}); }
