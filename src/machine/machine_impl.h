// The machine itself: every device and service, owned by one Machine and
// wired together here. Only the machine layer includes this file; the
// program sees machine.h.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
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
#include "machine/dos/random.h"
#include "machine/graphics/graphics.h"
#include "machine/input/keyboard.h"
#include "machine/input/mouse.h"
#include "machine/machine_config.h"

class SdlAudio;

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
    Random random;

    // What a host does with the machine, whatever its devices are.
    void host_mouse_motion(int x, int y);
    void host_mouse_buttons(int buttons);
    void host_key(int ascii, int scan);
    void host_shift(bool left, bool right);
    void on_mouse_warp(std::function<void(int, int)> warp);  // fn 4 moved the pointer
    bool driver_cursor(int& x, int& y);   // the driver's own cursor, when shown
    uint64_t screen_version() const;
    void screen_snapshot(uint8_t* out) const;   // 640 x 480 palette indices
    bool in_graphics_mode() const;
    void start_sound(bool use_sound_card);  // the tick source: sound card, or a timing thread
    void stop_sound();
    void switch_off();                      // ends every wait of the program thread
    // Consecutive polls (mouse reads, key tests) with nothing changed since
    // the last input; 0 right after any input.
    unsigned long idle_polls();

    // Machine calls the program has made (not those of interrupt handlers).
    std::atomic<uint64_t> program_calls{0};

private:
    void let_program_run();
    std::unique_ptr<SdlAudio> sound_card_;
};

// The machine that is switched on. Set by a host (machine/host/) for the
// program's whole run.
Machine& the_machine();
void switch_on(Machine* machine);
