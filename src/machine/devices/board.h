// The machine's board: the devices on its ports and their wiring (the port
// bus, the interrupt vectors, the timer chip, port 61h, LPT1 and LPT2, the
// Sound Blaster, the sound stream they play into and the timer's ticks),
// on one timeline. The machine is built on it; so are the device tests.
#pragma once
#include <cstdint>

#include "machine/clock.h"
#include "machine/devices/interrupts.h"
#include "machine/devices/parallel_port.h"
#include "machine/devices/port_bus.h"
#include "machine/devices/sound_blaster.h"
#include "machine/devices/sound_stream.h"
#include "machine/devices/system_port.h"
#include "machine/devices/tick_engine.h"
#include "machine/devices/timer_chip.h"

struct BoardOptions {
    uint16_t sound_blaster_port = 0x220;   // 0: no Sound Blaster
    bool lpt2 = true;
    bool foreign_tick_handler = false;   // a resident program already holds 1Ch
    bool memory_manager = false;
};

struct Board {
    Board(Clock::Pace pace, const BoardOptions& o);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    Clock clock;
    PortBus ports;
    Interrupts interrupts;
    TimerChip timer;
    SystemPort port61;
    ParallelPort lpt1;
    ParallelPort lpt2;
    SoundBlaster sound_blaster;
    SoundStream sound;
    TickEngine ticks;
};
