// The volume envelope while a sample is generated: each segment of the
// selected pattern is scaled from percent to samples, its level change spread
// evenly over those samples and divided by the volume divisor.
#include "core/state/state.h"
#include "synth/engine/patch_engine.h"
#include "synth/engine/patch_state.h"

using namespace synth;

namespace {

bool user_pattern() { return envl == USER_PATTERN; }

int boundary(int k) { return user_pattern() ? change_prog[k] : change_at[k]; }
int level_change(int k) { return user_pattern() ? level_prog[k] : level[k]; }

// Samples of the segment at change_ptr: the product is formed in 32 bits,
// the quotient truncated and taken as a 16-bit int.
int segment_samples()
{
    calc1 = static_cast<int32_t>(boundary(change_ptr + 1) - boundary(change_ptr)) * length;
    return static_cast<int16_t>(calc1 / 100);
}

}   // namespace

void envelope_start()
{
    orig_change_ptr = change_ptr;
    if (user_pattern()) change_ptr = 0;
    change = segment_samples();
    if (user_pattern()) {
        if (change == 0) change = 1;
        change_point = static_cast<uint16_t>(change);
    } else {
        change_point = static_cast<uint16_t>(change);
        if (change == 0) change = 1;
    }
    amp_rate = static_cast<float>(static_cast<double>(level_change(change_ptr)) / change);
    amp_rate = static_cast<float>(amp_rate / static_cast<double>(amp));
}

// Every segment after the first lasts one sample longer than its share.
void envelope_step()
{
    if (horz >= change_point) {
        ++change_ptr;
        change = segment_samples();
        if (user_pattern()) {
            if (change == 0) change = 1;
            change_point = static_cast<uint16_t>(change_point + change + 1);
        } else {
            change_point = static_cast<uint16_t>(change_point + change + 1);
            if (change == 0) change = 1;
        }
        amp_rate = static_cast<float>(static_cast<double>(level_change(change_ptr)) / change / amp);
    }
    amp_level = static_cast<float>(static_cast<double>(amp_level) + amp_rate);
}
