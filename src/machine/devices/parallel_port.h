// A parallel port with the sound hardware people hung on it.
//
// Registers at base B: B+0 data (an 8-bit DAC on the data lines; reads give
// the byte written), B+1 status (reads 7Fh: nothing attached that reports),
// B+2 control (reads give the byte written). Control bit 0 drives the strobe
// line, bit 1 the auto-feed line; a two-channel DAC latches the data lines
// into channel 0 when strobe goes high and into channel 1 when auto-feed
// goes high. Power-on: data and control 0, both latch channels 128 (silence).
//
// A base of 0 is a port that is not fitted: it claims no I/O ports.
// Program thread only, as on the old machine.
#pragma once
#include <cstdint>

class LevelListener;
class PortBus;

class ParallelPort {
public:
    static constexpr uint16_t kLpt1 = 0x378;
    static constexpr uint16_t kLpt2 = 0x278;
    static constexpr uint8_t kStatus = 0x7F;

    struct State {
        uint8_t data = 0;   // what the data-line DAC puts out
        uint8_t control = 0;
        uint8_t latch[2] = {128, 128};   // the two-channel DAC
        uint64_t data_writes = 0;        // counts, so that a listener sees activity
        uint64_t latch_loads[2] = {0, 0};
    };

    ParallelPort(PortBus& bus, uint16_t base);
    ~ParallelPort();
    ParallelPort(const ParallelPort&) = delete;
    ParallelPort& operator=(const ParallelPort&) = delete;

    uint16_t base() const { return base_; }
    bool present() const { return base_ != 0; }
    const State& state() const { return s_; }
    // Told after every write to the data or control lines.
    void set_listener(LevelListener* listener) { listener_ = listener; }

private:
    uint8_t read(uint16_t port);
    void write(uint16_t port, uint8_t value);
    void attach(PortBus& bus);

    PortBus& bus_;
    uint16_t base_;
    int binding_ = -1;
    LevelListener* listener_ = nullptr;
    State s_;
};
