// The eleven patch formulas. Each sums three partials (sometimes with detuned
// copies) at time x, scales the sum by the envelope and then lets the
// amplitudes decay and the drift term move for the next sample. Sums are
// evaluated in double precision; the working values stay single precision.
#include <cmath>

#include "synth/engine/patch_engine.h"
#include "synth/engine/patch_state.h"

using namespace synth;

namespace {

// Stores a double result into a single-precision working value.
void put(float& target, double value) { target = static_cast<float>(value); }

void decay_if_positive(float& level, double by)
{
    if (level > 0.0f) put(level, level - by);
}

void decay_all_if_positive()
{
    decay_if_positive(ampsub1, decay_1);
    decay_if_positive(ampsub2, decay_2);
    decay_if_positive(ampsub3, decay_3);
}

// Adds the three partials, at f times their order values, term by term.
void add_partials(double& sum, double a1, double a2, double a3, double t, double f = 1.0)
{
    sum += a1 * std::sin(f * first * t);
    sum += a2 * std::sin(f * second * t);
    sum += a3 * std::sin(f * third * t);
}

// A crossing of the zero line between the previous sample (y) and the
// first sample after the last crossing switches the phase nudge.
void prototype_crossing()
{
    if ((temp_y > 128.0f && y < 128.0f) || (temp_y < 128.0f && y > 128.0f)) {
        temp_y = y;
        format = format == 0 ? 1 : 0;
    }
}

double noise_term(const PatchHooks& hooks, int level, int order, double t)
{
    const int tick = hooks.tick_byte ? hooks.tick_byte() : 0;
    return level * std::sin(t * order * tick);
}

void pause(const PatchHooks& hooks)
{
    if (hooks.pause_ms) hooks.pause_ms();
}

}   // namespace

double patch_value(const PatchHooks& hooks)
{
    const double t = x, a1 = ampsub1, a2 = ampsub2, a3 = ampsub3, s = scale, d = decay;
    double sum = 0.0;

    switch (math_mode) {
    case 0:   // Sinusoidal
        add_partials(sum, a1, a2, a3, t);
        break;
    case 1:   // Sigmoidal
        sum = a1 * std::sin(std::cos(first * t)) + a2 * std::sin(std::cos(second * t)) +
              a3 * std::sin(std::cos(third * t));
        decay_all_if_positive();
        break;
    case 2:   // Eccentric: the drift alone moves it, time does not appear
        sum = (a1 + a2 + a3) *
              std::sin((first * s / 10) * std::sin((0.75 * s * second / 10) * std::sin(0.5 * s * third / 10)));
        put(scale, s + d);
        put(ampsub1, a1 - decay_1);
        put(ampsub2, a2 - decay_2);
        put(ampsub3, a3 - decay_3);
        break;
    case 3:   // Sinusoidal Plus: the second partial glides downward
        sum = a1 * std::sin(first * t) + a2 * std::sin((second + s) * t) + a3 * std::sin(third * t);
        put(scale, s - d / 10);
        decay_all_if_positive();
        break;
    case 4:   // Prototype: every second half-wave is nudged forward in phase
        prototype_crossing();
        add_partials(sum, a1, a2, a3, t);
        if (format == 1) put(x, t + 0.001);
        decay_if_positive(ampsub2, 2 * d);
        decay_if_positive(ampsub3, decay_3);
        break;
    case 5:   // Warp 1
        sum = a1 * std::sin((first + s) * t) + a2 * std::sin((second + s) * t) + a3 * std::sin((third + s) * t);
        put(scale, s + d);
        decay_all_if_positive();
        break;
    case 6:   // Warp 2: the integer amplitudes, no decay
        sum = amp1 * std::sin((first - s) * t) + amp2 * std::sin(second * t) + amp3 * std::sin(third * t);
        put(scale, s + d);
        break;
    case 7: {   // Out of Control: amplitudes run on past zero, a2 grows
        const int mean = (first + second + third) / 3;
        sum = a1 * std::sin((first - s) * t) + a2 * std::sin((second + s) * t) + a3 * std::sin((third - s) * t) +
              std::sin(mean * t + s) * (a1 + a2 + a3) / 3;
        put(scale, s + d);
        put(ampsub1, a1 - d);
        put(ampsub2, a2 + d);
        put(ampsub3, a3 - d);
        break;
    }
    case 8:   // 9 Voice
        add_partials(sum, a1, a2, a3, t);
        add_partials(sum, 0.5 * a1, 0.5 * a2, 0.5 * a3, t, 1.1);
        add_partials(sum, a1, a2, a3, t, 1.15);
        decay_all_if_positive();
        break;
    case 9:   // frequencies taken from the timer tick byte, 1 ms apart
        sum = noise_term(hooks, amp1, first, t);
        pause(hooks);
        sum += noise_term(hooks, amp2, second, t);
        pause(hooks);
        sum += noise_term(hooks, amp3, third, t);
        break;
    case 10:   // 6 Voice
        add_partials(sum, a1, a2, a3, t);
        add_partials(sum, 0.5 * a1, 0.5 * a2, 0.5 * a3, t, 1.2);
        decay_all_if_positive();
        break;
    default: break;
    }
    return 128 + amp_level * sum;
}
