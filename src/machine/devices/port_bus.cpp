/*
 * Sends each port access through a per-port owner table to the handlers bound there, and logs it
 * while tracing. bind() fills the table and unbind() clears it. Handles are indices into
 * bindings_, which never shrinks, so a handle is not reused.
 */
#include "machine/devices/port_bus.h"

#include <stdexcept>

PortBus::PortBus() : owner_(65536, -1) {}

int PortBus::bind(uint16_t first, uint16_t last, Reader read, Writer write)
{
    if (last < first) throw std::logic_error("port range is empty");
    // The counter is wider than a port because a uint16_t would wrap at 65535 and never end the
    // loop. The whole range is checked before any port is claimed, so a conflict changes nothing.
    for (uint32_t p = first; p <= last; ++p)
        if (owner_[p] >= 0) throw std::logic_error("port already claimed");
    int handle = static_cast<int>(bindings_.size());
    if (handle > INT16_MAX) throw std::logic_error("too many port bindings");
    bindings_.push_back({first, last, std::move(read), std::move(write), true});
    for (uint32_t p = first; p <= last; ++p) owner_[p] = static_cast<int16_t>(handle);
    return handle;
}

void PortBus::unbind(int handle)
{
    if (handle < 0 || handle >= static_cast<int>(bindings_.size())) return;
    Binding& b = bindings_[handle];
    if (!b.live) return;
    for (uint32_t p = b.first; p <= b.last; ++p) owner_[p] = -1;
    // Drops the handlers with their captures and clears `live`, so a second unbind() cannot
    // release ports claimed since by another device.
    b = Binding{};
}

bool PortBus::claimed(uint16_t port) const { return owner_[port] >= 0; }

uint8_t PortBus::in(uint16_t port)
{
    uint8_t value = 0xFF;
    int16_t o = owner_[port];
    if (o >= 0 && bindings_[o].read) value = bindings_[o].read(port);
    if (tracing_) trace_.push_back({port, value, false});
    return value;
}

void PortBus::out(uint16_t port, uint8_t value)
{
    // Logged before the handler runs, whereas in() must wait for the handler's value.
    if (tracing_) trace_.push_back({port, value, true});
    int16_t o = owner_[port];
    if (o >= 0 && bindings_[o].write) bindings_[o].write(port, value);
}

void PortBus::start_trace()
{
    trace_.clear();
    tracing_ = true;
}

std::vector<PortBus::Access> PortBus::stop_trace()
{
    tracing_ = false;
    std::vector<Access> out;
    out.swap(trace_);
    return out;
}

std::vector<PortBus::Access> PortBus::trace() const { return trace_; }
