// The DOS of the machine, as the program's calls reach it: files and
// directories, time and delays, the console, far memory and the run-time
// library's random numbers, each a service of its own.
#pragma once

#include "machine/bios/bios_data.h"
#include "machine/clock.h"
#include "machine/dos/console.h"
#include "machine/dos/dos_files.h"
#include "machine/dos/dos_time.h"
#include "machine/dos/far_memory.h"
#include "machine/dos/random.h"
#include "machine/machine_config.h"

struct DosServices {
    DosServices(const MachineConfig& config, Clock& clock, BiosData& bios)
        : files(config), time(clock, bios), far_memory(config.far_memory_bytes)
    {
    }

    DosFiles files;
    DosTime time;
    FarMemory far_memory;
    Console console;
    Random random;
};
