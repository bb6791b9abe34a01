// A machine's devices wired as the machine wires them, for device tests.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "machine/clock.h"
#include "machine/devices/audio_ring.h"
#include "machine/devices/interrupts.h"
#include "machine/devices/parallel_port.h"
#include "machine/devices/port_bus.h"
#include "machine/devices/sound_blaster.h"
#include "machine/devices/sound_stream.h"
#include "machine/devices/system_port.h"
#include "machine/devices/tick_engine.h"
#include "machine/devices/timer_chip.h"
#include "machine/host/script/tick_capture.h"
#include "machine/rates.h"

// Frames of audio that end just after tick `n` of a counter that started
// at the timeline's beginning with `divisor`.
inline int frames_for(int n, uint32_t divisor = 100)
{
    return static_cast<int>(uint64_t(n) * divisor * rates::kSoundHz / rates::kTimerHz) + 1;
}

struct RigOptions {
    uint16_t sound_blaster = 0x220;
    bool lpt2 = true;
    bool foreign_tick_handler = false;
    bool memory_manager = false;
};

// The devices on a virtual timeline that the test moves itself (this
// thread is the machine's CPU), with a sound card's ring to drain.
struct Rig {
    explicit Rig(const RigOptions& o = {})
        : clock(Clock::Pace::script), interrupts(o.foreign_tick_handler, o.memory_manager), timer(bus), port61(bus),
          lpt1(bus, ParallelPort::kLpt1), lpt2(bus, o.lpt2 ? ParallelPort::kLpt2 : 0),
          sound_blaster(bus, o.sound_blaster), sound(clock, timer, lpt1, lpt2, sound_blaster),
          ticks(clock, interrupts, timer), capture(ticks, sound, lpt1, lpt2, sound_blaster)
    {
        clock.set_runner([this](uint64_t target) {
            ticks.run_until(target);
            sound.render_to(clock.cycles());
        });
        clock.allow_until(~0ull);
    }
    ~Rig() { sound.attach(nullptr); }

    // Channel 0, mode 2, low byte then high byte: what playback writes.
    void program_timer(uint16_t divisor)
    {
        bus.out(0x43, 0x34);
        bus.out(0x40, divisor & 0xFF);
        bus.out(0x40, divisor >> 8);
    }
    // The sound from the present on goes to the card.
    void start_audio()
    {
        sound.attach(&ring);
        rendered = 0;
        base = clock.cycles();
    }
    // Moves the timeline on by `frames` of sound and takes them as the
    // sound card would, in blocks.
    std::vector<int16_t> render(int frames, int block = 512)
    {
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        for (int done = 0; done < frames; done += block) {
            int n = std::min(block, frames - done);
            rendered += static_cast<uint64_t>(n);
            clock.catch_up(base + (rendered * rates::kTimerHz + rates::kSoundHz - 1) / rates::kSoundHz);
            ring.pull(out.data() + 2 * done, n);
        }
        return out;
    }
    // Lets `seconds` of machine time pass.
    void run_for(double seconds) { clock.catch_up(clock.cycles() + Clock::cycles_for(seconds)); }

    Clock clock;
    PortBus bus;
    Interrupts interrupts;
    TimerChip timer;
    SystemPort port61;
    ParallelPort lpt1;
    ParallelPort lpt2;
    SoundBlaster sound_blaster;
    SoundStream sound;
    TickEngine ticks;
    TickCapture capture;   // every tick's levels, as the scripted host keeps them
    AudioRing ring;
    uint64_t base = 0;   // cycles at the first frame rendered
    uint64_t rendered = 0;
};
