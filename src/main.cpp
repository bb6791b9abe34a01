// ZEB in a window: the machine switched on over SDL, running the editor.
#include "core/zeb_main.h"
#include "machine/host/sdl_host.h"

int main()
{
    return run_in_window(zeb_main, MachineConfig{});
}
