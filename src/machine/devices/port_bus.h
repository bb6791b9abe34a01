// The I/O bus: inportb/outportb reach the device that claimed the port.
// A port no device claims reads FFh and ignores writes, as on a PC bus
// with nothing answering. Accesses may come from the program thread and
// from a test's thread; the bus serialises them like a single CPU would.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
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

    // Called after every write, once the device has taken it (the sound
    // output listens here, to hear a level at the moment it is written).
    using Observer = std::function<void(uint16_t port)>;
    void set_write_observer(Observer observer);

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
    mutable std::mutex mutex_;
    std::vector<int16_t> owner_;   // per port: index into bindings_, -1 unclaimed
    std::vector<Binding> bindings_;
    bool tracing_ = false;
    Observer observer_;
    std::vector<Access> trace_;
};
