// Port 61h, the system control port: bit 0 gates timer channel 2 to the
// speaker, bit 1 is the speaker data line. A plain readable and writable
// byte; the speaker itself is not heard (nothing here plays tones on it).
#pragma once
#include <atomic>
#include <cstdint>

class PortBus;

class SystemPort {
public:
    static constexpr uint16_t kPort = 0x61;

    explicit SystemPort(PortBus& bus, uint8_t power_on = 0x00);
    ~SystemPort();
    SystemPort(const SystemPort&) = delete;
    SystemPort& operator=(const SystemPort&) = delete;

    uint8_t value() const { return value_.load(); }
    bool timer2_gate() const { return value() & 1; }
    bool speaker_data() const { return value() & 2; }

private:
    void attach(PortBus& bus);
    PortBus& bus_;
    int binding_ = -1;
    std::atomic<uint8_t> value_;
};
