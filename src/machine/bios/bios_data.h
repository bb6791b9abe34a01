// The BIOS data area at 0040:0000: 256 bytes that the BIOS keeps up to
// date and programs read directly. Reads of other memory go to a hook the
// machine wires (the vector table, a memory manager's driver name).
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "machine/machine_config.h"

class BiosData {
public:
    enum : uint16_t {
        SEGMENT = 0x0040,
        LPT1_BASE = 0x08,     // word: I/O base of LPT1, 0 when absent
        LPT2_BASE = 0x0A,     // word: I/O base of LPT2
        SHIFT_STATE = 0x17,   // bit 0 right Shift, bit 1 left Shift
        VIDEO_MODE = 0x49,    // 12h VGA 640 x 480, 10h EGA 640 x 350
        TICK_COUNT = 0x6C,    // dword: timer ticks
    };
    enum : uint8_t { RIGHT_SHIFT = 0x01, LEFT_SHIFT = 0x02 };

    explicit BiosData(const MachineConfig& config);

    // Memory as a program reads it, by segment:offset. The area itself is
    // answered here; anything else by the hook, or 0 without one.
    using PeekHook = std::function<uint8_t(uint16_t segment, uint16_t offset)>;
    void set_peek_hook(PeekHook hook) { peek_hook_ = std::move(hook); }
    uint8_t peek_byte(uint16_t segment, uint16_t offset) const;
    uint16_t peek_word(uint16_t segment, uint16_t offset) const;   // low byte first

    // The area by offset, 00h to FFh.
    uint8_t byte(uint8_t offset) const;
    void set_byte(uint8_t offset, uint8_t value);

    // Timer ticks: raised by every timer interrupt (on the program thread).
    void tick() { ticks_.fetch_add(1, std::memory_order_relaxed); }
    uint32_t ticks() const { return ticks_.load(std::memory_order_relaxed); }

    // The two Shift bits of the shift-state byte (keyboard).
    void set_shift(bool left, bool right);

private:
    std::array<std::atomic<uint8_t>, 256> area_{};
    std::atomic<uint32_t> ticks_{0};
    PeekHook peek_hook_;
};
