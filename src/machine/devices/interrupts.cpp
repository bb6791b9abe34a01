/*
 * Keeps a table of interrupt vectors for numbers 0 to 255, each an address with or without a
 * handler to run. The constructor fills in 1Ch and, with a memory manager, 67h; set() replaces
 * entries, call() runs a handler, and peek() gives the few bytes that can be read at those
 * addresses. disable() and enable() have no effect while service() runs its body.
 */
#include "machine/devices/interrupts.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint8_t kIret = 0xCF;
constexpr char kDeviceName[] = "EMMXXXX0";
constexpr uint16_t kDeviceNameOffset = 0x0A;
}   // namespace

Interrupts::Interrupts(bool foreign_tick_handler, bool memory_manager) : memory_manager_(memory_manager)
{
    if (foreign_tick_handler)
        table_[0x1C] = {kResidentSegment, kResidentOffset, nullptr};
    else
        table_[0x1C] = {kBiosSegment, kBiosTickOffset, nullptr};
    if (memory_manager) table_[0x67] = {kDriverSegment, kDriverOffset, nullptr};
}

Vector Interrupts::get(int number) const
{
    if (number < 0 || number > 255) return {};
    return table_[number];
}

void Interrupts::set(int number, const Vector& vector)
{
    if (number < 0 || number > 255) return;
    table_[number] = vector;
}

void Interrupts::set(int number, InterruptHandler handler)
{
    if (number < 0 || number > 255) return;
    auto it = std::find(program_handlers_.begin(), program_handlers_.end(), handler);
    if (it == program_handlers_.end()) it = program_handlers_.insert(it, handler);
    // The place in the list makes the address: the first handler gets offset 0100h, the second
    // 0110h, and one set again keeps its own.
    auto index = static_cast<uint16_t>(it - program_handlers_.begin());
    table_[number] = {kProgramSegment, static_cast<uint16_t>(0x0100 + 0x10 * index), handler};
}

void Interrupts::disable()
{
    if (!inside_) disabled_ = true;
}

void Interrupts::enable()
{
    if (!inside_) disabled_ = false;
}

void Interrupts::service(const std::function<void()>& body)
{
    struct Inside {
        explicit Inside(bool& flag) : flag_(flag) { flag_ = true; }
        // A destructor, so the flag is cleared even when the body throws.
        ~Inside() { flag_ = false; }
        bool& flag_;
    } inside(inside_);
    body();
}

void Interrupts::call(int number) const
{
    InterruptHandler handler = get(number).handler;
    // A vector that is only an address does nothing here.
    if (handler) handler();
}

bool Interrupts::peek(uint16_t segment, uint16_t offset, uint8_t& value) const
{
    if (segment == kBiosSegment && offset == kBiosTickOffset) {
        value = kIret;
        return true;
    }
    // The eight characters answer at offsets 0Ah to 11h, where programs look for the expanded
    // memory driver's name.
    if (memory_manager_ && segment == kDriverSegment && offset >= kDeviceNameOffset &&
        offset < kDeviceNameOffset + std::strlen(kDeviceName)) {
        value = static_cast<uint8_t>(kDeviceName[offset - kDeviceNameOffset]);
        return true;
    }
    return false;
}
