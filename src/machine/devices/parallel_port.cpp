/*
 * Serves the port's three registers through handlers bound on the bus. A write to data or control
 * updates the state and its counters first and tells the listener last, so the listener can read
 * the finished state.
 */
#include "machine/devices/parallel_port.h"

#include "machine/devices/level_listener.h"
#include "machine/devices/port_bus.h"

ParallelPort::ParallelPort(PortBus& bus, uint16_t base) : bus_(bus), base_(base) { attach(bus); }

// The bound handlers capture `this`, so they must go with the object. An unfitted port still has
// -1 here, which unbind() ignores.
ParallelPort::~ParallelPort() { bus_.unbind(binding_); }

void ParallelPort::attach(PortBus& bus)
{
    if (!base_) return;
    binding_ = bus.bind(
        base_, base_ + 2, [this](uint16_t p) { return read(p); }, [this](uint16_t p, uint8_t v) { write(p, v); });
}

uint8_t ParallelPort::read(uint16_t port)
{
    switch (port - base_) {
    case 0: return s_.data;
    case 1: return kStatus;
    default: return s_.control;
    }
}

void ParallelPort::write(uint16_t port, uint8_t value)
{
    switch (port - base_) {
    case 0:
        s_.data = value;
        ++s_.data_writes;
        break;
    case 1: return;   // status is read-only
    default: {
        // Only lines going from 0 to 1 load: control 1 followed by 3 gives rising 2, so channel 1
        // alone takes the data byte.
        uint8_t rising = value & ~s_.control;
        for (int c = 0; c < 2; ++c)
            if (rising & (1 << c)) {
                s_.latch[c] = s_.data;
                ++s_.latch_loads[c];
            }
        s_.control = value;
        break;
    }
    }
    if (listener_) listener_->level_written();
}
