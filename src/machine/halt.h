// Thrown on the program thread when the machine stops running the program:
// a DOS exit (with its status), or the machine being switched off.
#pragma once

struct MachineHalt {
    int status;
};
