/*
 * Turns snapshots of the port and card registers into one left/right sample. Activity is found by
 * comparing the running counters in a snapshot with those remembered from the previous call. So
 * route() changes state, a repeat call with the same input reports no updates, and `now` must not
 * go backwards. read_inputs() builds the snapshot, with a switched-off speaker already replaced by
 * silence.
 */
#include "machine/devices/output_router.h"

#include <algorithm>

#include "machine/devices/sound_blaster.h"

namespace {
// Sums stay ints until here: deviations of 100 and 100 give 328, limited to 255, where a byte
// would wrap to 72.
uint8_t level(int deviation) { return static_cast<uint8_t>(std::clamp(deviation + 128, 0, 255)); }
}   // namespace

OutputRouter::Output OutputRouter::route(const Inputs& in, uint64_t now)
{
    Output out;
    bool written[2] = {false, false};
    bool loaded[2][2] = {};
    for (int i = 0; i < 2; ++i) {
        Port& p = port_[i];
        const ParallelPort::State& s = in.lpt[i];
        for (int c = 0; c < 2; ++c) {
            // Counts are compared, not latch values, so loading the same byte again still counts
            // as activity.
            loaded[i][c] = s.latch_loads[c] != p.latch_loads[c];
            p.latch_loads[c] = s.latch_loads[c];
        }
        bool latch = loaded[i][0] || loaded[i][1];
        written[i] = s.data_writes != p.data_writes;
        p.data_writes = s.data_writes;
        if (latch) {
            p.latch_seen = true;
            p.last_latch = now;
            p.way = Way::latch;
        }
        if (written[i]) {
            p.last_data = now;
            // A load in the same tick wins, as the data write then only fed the latch. latch_seen
            // is needed because last_latch starts at 0, which would otherwise look like a recent
            // load early in the run.
            if (!latch && (!p.latch_seen || now - p.last_latch > kRecent)) p.way = Way::dac;
        }
        if (latch || written[i]) p.last_write = now;
    }
    auto recent_data = [&](const Port& p) { return p.way == Way::dac && now - p.last_data <= kRecent; };
    if (written[0] || written[1]) paired_ = recent_data(port_[0]) && recent_data(port_[1]);

    int heard[2] = {0, 0}, held[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const Port& p = port_[i];
        const ParallelPort::State& s = in.lpt[i];
        int dev[2] = {0, 0};
        bool upd[2] = {false, false};
        if (p.way == Way::latch) {
            dev[0] = s.latch[0] - 128;
            dev[1] = s.latch[1] - 128;
            upd[0] = loaded[i][0];
            upd[1] = loaded[i][1];
        } else if (p.way == Way::dac) {
            for (int c = 0; c < 2; ++c)
                if (!paired_ || c == i) {
                    dev[c] = s.data - 128;
                    upd[c] = written[i];
                }
        }
        bool recent = p.way != Way::unheard && now - p.last_write <= kRecent;
        for (int c = 0; c < 2; ++c) {
            held[c] += dev[c];
            if (recent) heard[c] += dev[c];
            out.updated[c] = out.updated[c] || upd[c];
        }
    }
    int card = in.sound_blaster - 128;
    // A repeated level still marks both sides updated, while switching the speaker changes the mix
    // without marking either.
    if (in.sound_blaster_writes != sound_blaster_writes_) {
        sound_blaster_writes_ = in.sound_blaster_writes;
        out.updated[0] = out.updated[1] = true;
    }
    out.heard = {level(heard[0] + card), level(heard[1] + card)};
    out.held = {level(held[0] + card), level(held[1] + card)};
    return out;
}

OutputRouter::Inputs read_inputs(const ParallelPort& lpt1, const ParallelPort& lpt2, const SoundBlaster& sound_blaster)
{
    OutputRouter::Inputs in;
    in.lpt[0] = lpt1.state();
    in.lpt[1] = lpt2.state();
    const SoundBlaster::State& card = sound_blaster.state();
    in.sound_blaster = card.speaker ? card.level : 128;
    in.sound_blaster_writes = card.levels_written;
    return in;
}
