// A Sound Blaster's DSP in direct (non-DMA) mode.
//
// Registers at base B: B+6 reset (write 1, then 0), B+0Ah read data,
// B+0Ch write command or data (reads give the write status, bit 7 = busy),
// B+0Eh read status (bit 7 = data waiting at B+0Ah). After a reset the DSP
// has AAh waiting, once; its speaker is off and its level 128.
// Commands: 10h direct output (the next byte written is the level, held
// until the next one), D1h speaker on, D3h speaker off; others are ignored.
// After every write to B+0Ch the DSP is busy for the next kBusyReads reads
// of the write status, so that a program's wait loop really waits, and
// always for a bounded time.
//
// A base of 0 is no card: it claims no I/O ports.
// Program thread only, as on the old machine.
#pragma once
#include <cstdint>

class LevelListener;
class PortBus;

class SoundBlaster {
public:
    static constexpr int kBusyReads = 2;
    static constexpr uint8_t kResetReply = 0xAA;

    struct State {
        bool speaker = false;
        uint8_t level = 128;
        uint64_t levels_written = 0;
    };

    SoundBlaster(PortBus& bus, uint16_t base);
    ~SoundBlaster();
    SoundBlaster(const SoundBlaster&) = delete;
    SoundBlaster& operator=(const SoundBlaster&) = delete;

    uint16_t base() const { return base_; }
    bool present() const { return base_ != 0; }
    const State& state() const { return s_; }
    uint8_t output() const { return s_.speaker ? s_.level : 128; }   // what is heard
    // Told after every write to the write port and every reset.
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
    bool reset_held_ = false;
    bool data_waiting_ = false;
    uint8_t data_ = 0;
    bool level_next_ = false;   // command 10h given: the next byte is a level
    int busy_reads_ = 0;
};
