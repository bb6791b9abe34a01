// The interrupt vector table and the CPU's interrupt flag.
//
// 256 vectors of segment:offset plus the handler a call runs. At power-on
// every vector is 0:0 except:
//   1Ch  the BIOS's own tick hook at F000:FF53, which does nothing; with a
//        resident program holding it (foreign_tick_handler) 9E00:0123.
//   67h  with a memory manager, the driver's entry in segment 0D40h, whose
//        device header carries the name "EMMXXXX0" at offset 0Ah (see peek).
//
// disable()/enable() work the interrupt flag: the tick engine holds a due
// interrupt while interrupts are disabled, until enable(). The flag is not
// a counter: disable twice, enable once, and interrupts are on,
// as with CLI/STI. Inside an interrupt body interrupts are already off, so
// disable()/enable() called there (handlers bracket their work with them)
// do nothing.
//
// Program thread only, as on the old machine (a test reads the table while
// the program is parked).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "machine/machine.h"

class Interrupts {
public:
    static constexpr uint16_t kBiosSegment = 0xF000;
    static constexpr uint16_t kBiosTickOffset = 0xFF53;
    static constexpr uint16_t kResidentSegment = 0x9E00;
    static constexpr uint16_t kResidentOffset = 0x0123;
    static constexpr uint16_t kDriverSegment = 0x0D40;
    static constexpr uint16_t kDriverOffset = 0x0140;
    static constexpr uint16_t kProgramSegment = 0x1000;

    Interrupts(bool foreign_tick_handler, bool memory_manager);
    Interrupts(const Interrupts&) = delete;
    Interrupts& operator=(const Interrupts&) = delete;

    bool in_interrupt() const { return inside_; }   // a handler is running
    Vector get(int number) const;                   // 0:0 for numbers outside 0..255
    // A handler of the program's on vector `number` (0..255): asked at
    // every machine call, so without a call of its own.
    bool program_holds(uint8_t number) const { return table_[number].segment == kProgramSegment; }
    void set(int number, const Vector& vector);
    // A program handler: segment 1000h, one offset per distinct handler.
    void set(int number, InterruptHandler handler);

    void disable();
    void enable();
    bool enabled() const { return !disabled_; }

    // Runs `body` as an interrupt, on the program thread between two of its
    // machine calls: with interrupts off for the program, and its machine
    // calls counted as the handler's.
    void service(const std::function<void()>& body);
    // Calls the handler on vector `number` (nothing for a null handler).
    // Only from inside service().
    void call(int number) const;

    // Bytes of memory the vectors point at: the BIOS hook's IRET and the
    // memory manager's device header. False for any other address.
    bool peek(uint16_t segment, uint16_t offset, uint8_t& value) const;

private:
    std::array<Vector, 256> table_{};
    std::vector<InterruptHandler> program_handlers_;
    bool memory_manager_;
    bool disabled_ = false;
    bool inside_ = false;
};
