/*
 * Models the card as a small state machine behind sixteen ports. write() follows the reset line
 * and the command bytes, and read() reports the reply and busy state those writes left. The
 * listener is told once the state has changed.
 */
#include "machine/devices/sound_blaster.h"

#include "machine/devices/level_listener.h"
#include "machine/devices/port_bus.h"

namespace {
enum : uint16_t { RESET = 0x06, READ_DATA = 0x0A, WRITE = 0x0C, READ_STATUS = 0x0E };
enum : uint8_t { DIRECT_OUTPUT = 0x10, SPEAKER_ON = 0xD1, SPEAKER_OFF = 0xD3 };
}   // namespace

SoundBlaster::SoundBlaster(PortBus& bus, uint16_t base) : bus_(bus), base_(base) { attach(bus); }

SoundBlaster::~SoundBlaster() { bus_.unbind(binding_); }

void SoundBlaster::attach(PortBus& bus)
{
    if (!base_) return;
    binding_ = bus.bind(
        base_, base_ + 0x0F, [this](uint16_t p) { return read(p); }, [this](uint16_t p, uint8_t v) { write(p, v); });
}

uint8_t SoundBlaster::read(uint16_t port)
{
    switch (port - base_) {
    case READ_DATA: {
        // Reading consumes the byte: a second read gives 0 until another reset.
        uint8_t v = data_waiting_ ? data_ : 0x00;
        data_waiting_ = false;
        return v;
    }
    case WRITE:
        // Busy is counted in polls, not time: after a write, two reads give FFh and the third 7Fh.
        if (busy_reads_ > 0) {
            --busy_reads_;
            return 0xFF;
        }
        return 0x7F;
    case READ_STATUS: return data_waiting_ ? 0xFF : 0x7F;
    default: return 0xFF;
    }
}

void SoundBlaster::write(uint16_t port, uint8_t value)
{
    switch (port - base_) {
    case RESET:
        // The reset happens when bit 0 drops after having been set; a lone 0 does nothing.
        // levels_written keeps its count, so the router sees no new level write.
        if (value & 1) {
            reset_held_ = true;
        } else if (reset_held_) {
            reset_held_ = false;
            s_.speaker = false;
            s_.level = 128;
            level_next_ = false;
            busy_reads_ = 0;
            data_ = kResetReply;
            data_waiting_ = true;
        }
        break;
    case WRITE:
        // Bytes sent during a held reset are discarded, though the listener is still told.
        if (reset_held_) break;
        busy_reads_ = kBusyReads;
        // Tested before the commands, since a level may equal one: after 10h, D1h is level 209 and
        // leaves the speaker alone.
        if (level_next_) {
            level_next_ = false;
            s_.level = value;
            ++s_.levels_written;
        } else if (value == DIRECT_OUTPUT) {
            level_next_ = true;
            return;   // a command byte: no level changes
        } else if (value == SPEAKER_ON) {
            s_.speaker = true;
        } else if (value == SPEAKER_OFF) {
            s_.speaker = false;
        }
        break;
    default: return;
    }
    if (listener_) listener_->level_written();
}
