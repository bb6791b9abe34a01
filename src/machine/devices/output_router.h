// How the devices' levels reach the two speakers, decided once per tick
// from what the program did to the ports.
//
// Each parallel port is heard in one of two ways, chosen by how it is
// driven:
//   - latch: its control lines loaded the two-channel latch (a rising
//     strobe or auto-feed). Channel 0 (strobe) is heard left, channel 1
//     (auto-feed) right. A mono routine that raises both lines at once thus
//     plays on both speakers; a stereo routine that raises them in turn puts
//     alternate ticks on left and right.
//   - DAC: its data lines were written with no latch load for kRecent. The
//     data byte is heard on both speakers, except while both ports are DACs
//     driven within kRecent of each other: then LPT1 is left and LPT2 right
//     (a DAC on each port). The pairing is decided on ticks that write a
//     port, so it holds while both fall silent and ends when one port goes
//     on alone. (On the first tick of a paired run only one port has been
//     written, so that tick is heard on both speakers.)
// A port is heard while it has been written within kRecent; after that it
// is silent again (a port never written is silent). The Sound Blaster's
// level is heard on both speakers while its speaker is on. Devices heard
// together are mixed: their deviations from 128 add, limited to 0..255.
//
// `heard` is that, tick by tick (the capture). The sound card gets `held`:
// the same, except that a port that falls silent keeps its last level as a
// real DAC does; the output's DC filter lets that offset fade unheard,
// where dropping it would click.
#pragma once
#include <cstdint>

#include "machine/devices/parallel_port.h"
#include "machine/rates.h"

class SoundBlaster;

// The levels of one tick, left and right; 128 is silence.
struct TickSample {
    uint8_t left = 128;
    uint8_t right = 128;
    bool operator==(const TickSample&) const = default;
};

class OutputRouter {
public:
    static constexpr uint64_t kRecent = rates::kTimerHz / 10;   // 100 ms, in timer cycles

    struct Inputs {
        ParallelPort::State lpt[2];
        uint8_t sound_blaster = 128;   // what the card puts out (speaker state applied)
        uint64_t sound_blaster_writes = 0;
    };
    struct Output {
        TickSample heard;
        TickSample held;
        bool updated[2] = {false, false};   // a device wrote a level to left, right
    };
    // `now`: the tick's time in timer input cycles.
    Output route(const Inputs& in, uint64_t now);

private:
    enum class Way { unheard, latch, dac };
    struct Port {
        Way way = Way::unheard;
        uint64_t data_writes = 0, latch_loads[2] = {0, 0};
        bool latch_seen = false;
        uint64_t last_data = 0, last_latch = 0, last_write = 0;
    };
    Port port_[2];
    bool paired_ = false;
    uint64_t sound_blaster_writes_ = 0;
};

// What the router reads of the devices: the two parallel ports and the
// Sound Blaster (speaker state applied).
OutputRouter::Inputs read_inputs(const ParallelPort& lpt1, const ParallelPort& lpt2, const SoundBlaster& sound_blaster);
