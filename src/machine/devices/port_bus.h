// The I/O bus: inportb/outportb reach the device that claimed the port.
// A port no device claims reads FFh and ignores writes, as on a PC bus
// with nothing answering. Program thread only, as on the old machine (a
// test reads the trace while the program is parked).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class PortBus {
public:
    using Reader = std::function<uint8_t(uint16_t port)>;
    using Writer = std::function<void(uint16_t port, uint8_t value)>;

    struct Access {
        uint16_t port;
        uint8_t value;
        bool write;
        bool operator==(const Access&) const = default;
    };

    PortBus();
    PortBus(const PortBus&) = delete;
    PortBus& operator=(const PortBus&) = delete;

    // Claims ports first..last (inclusive) for one device. Returns a handle
    // for unbind(). Throws std::logic_error when a port is already claimed.
    int bind(uint16_t first, uint16_t last, Reader read, Writer write);
    void unbind(int handle);
    bool claimed(uint16_t port) const;

    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);

    // Records every access, in order, until stop_trace().
    void start_trace();
    std::vector<Access> stop_trace();
    std::vector<Access> trace() const;   // what was recorded so far

private:
    struct Binding {
        uint16_t first = 0, last = 0;
        Reader read;
        Writer write;
        bool live = false;
    };
    std::vector<int16_t> owner_;   // per port: index into bindings_, -1 unclaimed
    std::vector<Binding> bindings_;
    bool tracing_ = false;
    std::vector<Access> trace_;
};
