/*
 * Keeps one atomic byte that bus reads return and bus writes replace, bound at construction and
 * unbound at destruction.
 */
#include "machine/devices/system_port.h"

#include "machine/devices/port_bus.h"

SystemPort::SystemPort(PortBus& bus, uint8_t power_on) : bus_(bus), value_(power_on) { attach(bus); }

SystemPort::~SystemPort() { bus_.unbind(binding_); }

void SystemPort::attach(PortBus& bus)
{
    binding_ = bus.bind(
        kPort, kPort, [this](uint16_t) { return value_.load(); }, [this](uint16_t, uint8_t v) { value_ = v; });
}
