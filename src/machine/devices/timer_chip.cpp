/*
 * Keeps the loaded counts of three timer channels behind four ports. A control word picks a
 * channel's access mode and resets its byte order, data writes then assemble the count, and
 * divisor() turns that count into a period whenever asked. The first complete count on channel 0
 * after a control word also calls the restart hook.
 */
#include "machine/devices/timer_chip.h"

#include "machine/devices/port_bus.h"

namespace {
uint32_t bcd_value(uint16_t count)
{
    // One decimal digit per four bits: 0x1234 gives 1000 + 200 + 30 + 4 = 1234.
    return (count >> 12 & 15) * 1000u + (count >> 8 & 15) * 100u + (count >> 4 & 15) * 10u + (count & 15);
}
}   // namespace

TimerChip::TimerChip(PortBus& bus) : bus_(bus) { attach(bus); }

TimerChip::~TimerChip() { bus_.unbind(binding_); }

void TimerChip::attach(PortBus& bus)
{
    binding_ = bus.bind(
        0x40, 0x43, [this](uint16_t p) { return read(p); }, [this](uint16_t p, uint8_t v) { write(p, v); });
}

uint32_t TimerChip::divisor(int channel) const
{
    const Channel& c = ch_[channel >= 0 && channel < 3 ? channel : 0];
    uint32_t n = c.bcd ? bcd_value(c.count) : c.count;
    if (n == 0) n = c.bcd ? 10000 : 65536;
    return n;
}

int TimerChip::mode(int channel) const { return ch_[channel >= 0 && channel < 3 ? channel : 0].mode; }

void TimerChip::set_on_restart(std::function<void()> hook) { on_restart_ = std::move(hook); }

uint8_t TimerChip::read(uint16_t port)
{
    if (port == 0x43) return 0xFF;
    Channel& c = ch_[port - 0x40];
    uint16_t value = c.latched ? c.latch : c.count;
    uint8_t byte;
    switch (c.access) {
    case 1:
        byte = value & 0xFF;
        c.latched = false;
        break;
    case 2:
        byte = value >> 8;
        c.latched = false;
        break;
    default:
        byte = c.read_high_next ? value >> 8 : value & 0xFF;
        // In low/high access the latch holds until the high byte is read, so both bytes come from
        // one value.
        if (c.read_high_next) c.latched = false;
        c.read_high_next = !c.read_high_next;
        break;
    }
    return byte;
}

void TimerChip::write(uint16_t port, uint8_t value)
{
    // A copy, called last: the hook may ask for divisor(), which must already see the new count.
    std::function<void()> restart;
    {
        if (port == 0x43) {
            control(value);
            return;
        }
        Channel& c = ch_[port - 0x40];
        bool complete = true;
        switch (c.access) {
        case 1: c.count = value; break;
        case 2: c.count = static_cast<uint16_t>(value << 8); break;
        default:
            if (!c.high_next) {
                // The low byte waits here, leaving the old count in force: 0x00 then 0x10 loads
                // 0x1000, 4096.
                c.low = value;
                complete = false;
            } else {
                c.count = static_cast<uint16_t>(value << 8 | c.low);
            }
            c.high_next = !c.high_next;
            break;
        }
        if (!complete) return;
        if (c.fresh && port == 0x40) restart = on_restart_;
        c.fresh = false;
    }
    if (restart) restart();
}

void TimerChip::control(uint8_t value)
{
    int channel = value >> 6;
    if (channel == 3) return;   // read-back command: not modelled
    Channel& c = ch_[channel];
    int access = value >> 4 & 3;
    if (access == 0) {
        // A second latch command before the first is read out changes nothing.
        if (!c.latched) {
            c.latched = true;
            c.latch = c.count;
            c.read_high_next = false;
        }
        return;
    }
    c.access = static_cast<uint8_t>(access);
    c.mode = value >> 1 & 7;
    if (c.mode > 5) c.mode -= 4;   // 6 and 7 are 2 and 3
    c.bcd = value & 1;
    c.high_next = false;
    c.read_high_next = false;
    c.latched = false;
    c.fresh = true;
}
