// What a test hears: every timer tick's levels at the speakers, and every
// level change with its moment, recorded from a machine's devices (the
// scripted host keeps one; a user's run keeps none).
//
// The test's thread reads it while the program is parked (or when the
// test's thread is the machine's CPU).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/devices/output_router.h"

class TickEngine;
class SoundStream;
class ParallelPort;
class SoundBlaster;

class TickCapture {
public:
    static constexpr size_t kLimit = size_t(1) << 24;   // ticks kept (about 23 minutes at 11.9 kHz)

    TickCapture(TickEngine& ticks, SoundStream& sound, const ParallelPort& lpt1, const ParallelPort& lpt2,
                const SoundBlaster& sound_blaster);
    ~TickCapture();
    TickCapture(const TickCapture&) = delete;
    TickCapture& operator=(const TickCapture&) = delete;

    // Every tick's levels since the last clear, up to kLimit ticks.
    const std::vector<TickSample>& ticks() const { return ticks_; }
    bool overflowed() const { return full_; }
    void clear();

    // Every level change that reached the sound (left, right), with its
    // moment in cycles, while recording is on (off at the start).
    struct Change {
        uint64_t at;
        TickSample level;
    };
    void record_changes(bool on) { record_changes_ = on; }
    const std::vector<Change>& changes() const { return changes_; }

private:
    TickEngine& engine_;
    SoundStream& sound_;
    const ParallelPort& lpt1_;
    const ParallelPort& lpt2_;
    const SoundBlaster& sound_blaster_;
    OutputRouter router_;   // the levels heard, once a tick
    std::vector<TickSample> ticks_;
    bool full_ = false;
    bool record_changes_ = false;
    std::vector<Change> changes_;
};
