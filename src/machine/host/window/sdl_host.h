// The host a user meets: an SDL window showing the machine's screen, the
// real mouse and keyboard feeding its drivers, and the sound card.
#pragma once
#include "machine/machine_config.h"

// Runs `program` on the machine's program thread while this thread serves
// the window. Returns the program's exit status. Closing the window ends
// the process at once with status 1.
int run_in_window(void (*program)(), const MachineConfig& config);
