/*
 * Hooks into the tick engine and the sound stream and stores what they report: each tick's routed
 * output, and level changes while recording is on. Past kLimit, ticks are dropped and only
 * flagged.
 */
#include "machine/host/script/tick_capture.h"

#include "machine/devices/sound_stream.h"
#include "machine/devices/tick_engine.h"

TickCapture::TickCapture(TickEngine& ticks, SoundStream& sound, const ParallelPort& lpt1, const ParallelPort& lpt2,
                         const SoundBlaster& sound_blaster)
    : engine_(ticks), sound_(sound), lpt1_(lpt1), lpt2_(lpt2), sound_blaster_(sound_blaster)
{
    engine_.set_after_tick([this](uint64_t at) {
        const OutputRouter::Output routed = router_.route(read_inputs(lpt1_, lpt2_, sound_blaster_), at);
        if (ticks_.size() < kLimit)
            ticks_.push_back(routed.heard);
        else
            full_ = true;
    });
    sound_.on_change([this](uint64_t at, TickSample level) {
        if (record_changes_) changes_.push_back({at, level});
    });
}

TickCapture::~TickCapture()
{
    // Both callbacks hold this object's address, so they are removed before it goes; the devices
    // must outlive it.
    engine_.set_after_tick(nullptr);
    sound_.on_change(nullptr);
}

void TickCapture::clear()
{
    ticks_.clear();
    full_ = false;
    changes_.clear();
}
