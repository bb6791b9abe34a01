/*
 * Keeps the 256-byte BIOS data area as atomic bytes, so that threads can read and change it
 * without a lock. The tick count is the exception: it lives in one 32-bit counter, and byte() and
 * set_byte() map its four offsets onto that counter. Peeks turn segment:offset into a linear
 * address and end in byte() or the hook.
 */
#include "machine/bios/bios_data.h"

BiosData::BiosData(const MachineConfig& config)
{
    for (auto& b : area_) b.store(0);
    auto put_word = [this](uint8_t offset, uint16_t value) {
        set_byte(offset, static_cast<uint8_t>(value & 0xFF));
        set_byte(static_cast<uint8_t>(offset + 1), static_cast<uint8_t>(value >> 8));
    };
    put_word(LPT1_BASE, 0x378);
    put_word(LPT2_BASE, config.lpt2_present ? 0x278 : 0);
    set_byte(VIDEO_MODE, config.ega_display ? 0x10 : 0x12);
}

uint8_t BiosData::byte(uint8_t offset) const
{
    if (offset >= TICK_COUNT && offset < TICK_COUNT + 4)
        return static_cast<uint8_t>(ticks() >> (8 * (offset - TICK_COUNT)));
    return area_[offset].load(std::memory_order_relaxed);
}

void BiosData::set_byte(uint8_t offset, uint8_t value)
{
    if (offset >= TICK_COUNT && offset < TICK_COUNT + 4) {
        // A byte of the tick count: rewrite the whole count with it changed.
        unsigned shift = 8 * (offset - TICK_COUNT);
        // A tick may arrive between the load and the store. The exchange then fails, puts the new
        // count in `old`, and the loop builds the value again, so no tick is lost.
        uint32_t old = ticks_.load();
        uint32_t want;
        do {
            want = (old & ~(0xFFu << shift)) | (uint32_t(value) << shift);
        } while (!ticks_.compare_exchange_weak(old, want));
        return;
    }
    area_[offset].store(value, std::memory_order_relaxed);
}

void BiosData::set_shift(bool left, bool right)
{
    // Retried in the same way, so that a change to the other bits of this byte survives.
    uint8_t old = area_[SHIFT_STATE].load();
    uint8_t want;
    do {
        want = static_cast<uint8_t>((old & ~(LEFT_SHIFT | RIGHT_SHIFT)) | (left ? LEFT_SHIFT : 0) |
                                    (right ? RIGHT_SHIFT : 0));
    } while (!area_[SHIFT_STATE].compare_exchange_weak(old, want));
}

uint8_t BiosData::peek_byte(uint16_t segment, uint16_t offset) const
{
    // Real-mode address: segment * 16 + offset (the area is 400h to 4FFh).
    uint32_t linear = (uint32_t(segment) << 4) + offset;
    // Different pairs can name one byte: 0040:006C and 0000:046C both give 46Ch.
    if (linear >= 0x400 && linear < 0x500) return byte(static_cast<uint8_t>(linear - 0x400));
    return peek_hook_ ? peek_hook_(segment, offset) : 0;
}

uint16_t BiosData::peek_word(uint16_t segment, uint16_t offset) const
{
    uint8_t lo = peek_byte(segment, offset);
    // The offset wraps within the segment: after FFFFh comes 0000h.
    uint8_t hi = peek_byte(segment, static_cast<uint16_t>(offset + 1));
    return static_cast<uint16_t>(lo | (hi << 8));
}
