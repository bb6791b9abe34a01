// The programmable interval timer: ports 40h-42h (channels 0-2) and 43h
// (control word). Input clock 1,193,182 Hz; a channel's rate is that over
// its divisor, a loaded count of 0 meaning 65,536.
//
// Control word: bits 7-6 channel (3 = read-back, ignored), bits 5-4 access
// (0 latch the count, 1 low byte, 2 high byte, 3 low then high), bits 3-1
// mode, bit 0 BCD. A count takes effect once all its bytes are written.
// Channel 0 drives the timer interrupt periodically at its divisor (the
// rate generator and square-wave modes the BIOS and programs use; the
// one-shot modes are not modelled). The running count is not modelled
// either: reads of a data port give the loaded count, in the byte order of
// the access mode.
//
// Power-on: every channel in mode 3 with count 0 (65,536: 18.2 Hz).
// Program thread only, as on the old machine.
#pragma once
#include <cstdint>
#include <functional>

#include "machine/rates.h"

class PortBus;

class TimerChip {
public:
    static constexpr uint32_t kInputHz = rates::kTimerHz;

    explicit TimerChip(PortBus& bus);
    ~TimerChip();
    TimerChip(const TimerChip&) = delete;
    TimerChip& operator=(const TimerChip&) = delete;

    uint32_t divisor(int channel = 0) const;   // 1..65,536
    int mode(int channel = 0) const;
    double rate(int channel = 0) const { return double(kInputHz) / divisor(channel); }

    // Called when channel 0 is loaded with a count
    // after a control word: the counter starts its period afresh then. A
    // count rewritten without a control word takes effect at the end of
    // the current period, so it calls nothing.
    void set_on_restart(std::function<void()> hook);

private:
    struct Channel {
        uint8_t access = 3;
        uint8_t mode = 3;
        bool bcd = false;
        uint16_t count = 0;       // as loaded; 0 means 65,536 (10,000 in BCD)
        bool high_next = false;   // lo/hi access: next byte written is the high one
        uint8_t low = 0;
        bool fresh = false;   // control word written, count not yet complete
        bool read_high_next = false;
        bool latched = false;
        uint16_t latch = 0;
    };
    uint8_t read(uint16_t port);
    void write(uint16_t port, uint8_t value);
    void control(uint8_t value);
    void attach(PortBus& bus);

    PortBus& bus_;
    int binding_ = -1;
    Channel ch_[3];
    std::function<void()> on_restart_;
};
