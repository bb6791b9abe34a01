// The machine itself: every device and service, owned by one Machine and
// wired together here. Only the machine layer includes this file; the
// program sees machine.h.
#pragma once
#include <memory>
#include <string>

#include "machine/bios/bios_data.h"
#include "machine/clock.h"
#include "machine/devices/interrupts.h"
#include "machine/devices/parallel_port.h"
#include "machine/devices/port_bus.h"
#include "machine/devices/sound_blaster.h"
#include "machine/devices/system_port.h"
#include "machine/devices/tick_engine.h"
#include "machine/devices/timer_chip.h"
#include "machine/dos/console.h"
#include "machine/dos/dos_files.h"
#include "machine/dos/far_memory.h"
#include "machine/graphics/graphics.h"
#include "machine/input/keyboard.h"
#include "machine/input/mouse.h"
#include "machine/machine_config.h"

class Machine {
public:
    explicit Machine(const MachineConfig& config);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    MachineConfig config;
    Clock clock;
    BiosData bios;
    Graphics graphics;
    PortBus ports;
    Interrupts interrupts;
    TimerChip timer;
    SystemPort port61;
    ParallelPort lpt1;
    ParallelPort lpt2;
    SoundBlaster sound_blaster;
    TickEngine ticks;
    Keyboard keyboard;
    Mouse mouse;
    DosFiles files;
    FarMemory far_memory;
    Console console;
};

// The machine that is switched on. Set by a host (machine/host/) for the
// program's whole run.
Machine& the_machine();
void switch_on(Machine* machine);
