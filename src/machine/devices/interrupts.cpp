/*
 * Keeps the vector table, the interrupt flag and the few memory bytes that vectors point at. One
 * mutex guards the table, the flag and the list of program handlers. A thread-local mark, set by
 * service() while its body runs, tells disable() and enable() to leave the flag alone. call()
 * copies the vector under the lock and runs the handler after releasing it, so a handler can
 * change vectors without deadlock.
 */
#include "machine/devices/interrupts.h"

#include <algorithm>
#include <cstring>

namespace {
// True on the thread that is running an interrupt body.
thread_local bool inside_interrupt = false;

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
    std::lock_guard<std::mutex> lock(mutex_);
    return table_[number];
}

void Interrupts::set(int number, const Vector& vector)
{
    if (number < 0 || number > 255) return;
    std::lock_guard<std::mutex> lock(mutex_);
    table_[number] = vector;
}

void Interrupts::set(int number, InterruptHandler handler)
{
    if (number < 0 || number > 255) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // A handler set twice keeps its first address, so vectors can be compared by segment and
    // offset: the first distinct handler gets 1000:0100, the second 1000:0110.
    auto it = std::find(program_handlers_.begin(), program_handlers_.end(), handler);
    if (it == program_handlers_.end()) it = program_handlers_.insert(it, handler);
    auto index = static_cast<uint16_t>(it - program_handlers_.begin());
    table_[number] = {kProgramSegment, static_cast<uint16_t>(0x0100 + 0x10 * index), handler};
}

void Interrupts::disable()
{
    if (inside_interrupt) return;
    std::lock_guard<std::mutex> lock(mutex_);
    disabled_ = true;
}

void Interrupts::enable()
{
    if (inside_interrupt) return;
    std::lock_guard<std::mutex> lock(mutex_);
    disabled_ = false;
}

bool Interrupts::enabled() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return !disabled_;
}

void Interrupts::service(const std::function<void()>& body)
{
    // The destructor clears the mark even when the body throws. It clears rather than restores, so
    // calls must not nest on one thread.
    struct Inside {
        Inside() { inside_interrupt = true; }
        ~Inside() { inside_interrupt = false; }
    } inside;
    body();
}

bool Interrupts::in_interrupt() { return inside_interrupt; }

void Interrupts::call(int number) const
{
    InterruptHandler handler = get(number).handler;
    if (handler) handler();
}

bool Interrupts::peek(uint16_t segment, uint16_t offset, uint8_t& value) const
{
    if (segment == kBiosSegment && offset == kBiosTickOffset) {
        value = kIret;
        return true;
    }
    // Offsets 0Ah to 11h give the eight characters of the name, from 'E' to '0'; the terminating
    // zero is not part of it.
    if (memory_manager_ && segment == kDriverSegment && offset >= kDeviceNameOffset &&
        offset < kDeviceNameOffset + std::strlen(kDeviceName)) {
        value = static_cast<uint8_t>(kDeviceName[offset - kDeviceNameOffset]);
        return true;
    }
    return false;
}
