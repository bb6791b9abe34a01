// Base decay from the duration, and which partial decays how fast.
#include "core/state/state.h"
#include "synth/engine/patch_engine.h"
#include "synth/engine/patch_state.h"

using namespace synth;

void compute_decay() { decay = static_cast<float>((6.0 - duration / 100.0) * 0.0005); }

namespace {
void set_factors(float& fastest, float& middle, float& slowest)
{
    fastest = decay;
    middle = static_cast<float>(0.15 * decay);
    slowest = static_cast<float>(0.1 * decay);
}
}   // namespace

// The higher the order value, the faster its partial fades. Every test
// that holds assigns all three factors, so a later one overrides an earlier
// one; ties that no test covers leave the factors as they were.
void decay_tests()
{
    if (first > second && second > third) set_factors(decay_1, decay_2, decay_3);
    if (second > first && first > third) set_factors(decay_2, decay_1, decay_3);
    if (third > first && second > first) set_factors(decay_3, decay_2, decay_1);
    if (second > third && third > first) set_factors(decay_2, decay_3, decay_1);
    if (third > first && first > second) set_factors(decay_3, decay_1, decay_2);
    if (first > third && third > second) set_factors(decay_1, decay_3, decay_2);
}
