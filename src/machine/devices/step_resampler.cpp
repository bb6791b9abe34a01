#include "machine/devices/step_resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr int kResolution = 256;   // table points per zero crossing
constexpr int kTableSize = 2 * StepResampler::kZeroCrossings * kResolution + 1;

// The rising edge of the band-limited step, tabulated once.
const std::vector<double>& step_table()
{
    static const std::vector<double> table = [] {
        const double z = StepResampler::kZeroCrossings;
        std::vector<double> h(kTableSize);
        for (int i = 0; i < kTableSize; ++i) {
            double u = double(i) / kResolution - z;
            double sinc = u == 0 ? 1.0 : std::sin(std::numbers::pi * u) / (std::numbers::pi * u);
            double x = double(i) / (kTableSize - 1);
            double window = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * x) + 0.08 * std::cos(4 * std::numbers::pi * x);
            h[i] = sinc * window;
        }
        std::vector<double> rise(kTableSize, 0.0);
        for (int i = 1; i < kTableSize; ++i) rise[i] = rise[i - 1] + 0.5 * (h[i - 1] + h[i]);
        for (double& r : rise) r /= rise.back();
        return rise;
    }();
    return table;
}
}   // namespace

StepResampler::StepResampler(int rate)
    : rate_(rate), reach_(static_cast<int>(std::ceil(kZeroCrossings * rate / (2 * kMinCutoff))) + 1)
{
    ring_.assign(1024, 0.0);
    while (ring_.size() < static_cast<size_t>(8 * reach_)) ring_.resize(ring_.size() * 2);
    step_table();
}

namespace {
// The step's rise at u zero crossings from its centre: 0 from -kZeroCrossings
// down, 1 from +kZeroCrossings up, between them the table's points joined
// by straight lines.
inline double shape(const double* t, double u)
{
    if (u <= -StepResampler::kZeroCrossings) return 0.0;
    if (u >= StepResampler::kZeroCrossings) return 1.0;
    double x = (u + StepResampler::kZeroCrossings) * kResolution;
    int i = static_cast<int>(x);
    if (i >= kTableSize - 1) return 1.0;
    double f = x - i;
    return t[i] + f * (t[i + 1] - t[i]);
}
}   // namespace

void StepResampler::reserve_to(int64_t frame)
{
    if (frame < pos_ + static_cast<int64_t>(ring_.size())) return;
    size_t size = ring_.size();
    while (frame >= pos_ + static_cast<int64_t>(size)) size *= 2;
    std::vector<double> bigger(size, 0.0);
    const size_t mask = ring_.size() - 1;
    for (size_t i = 0; i < ring_.size(); ++i) {
        int64_t f = pos_ + static_cast<int64_t>(i);
        bigger[static_cast<size_t>(f) & (size - 1)] = ring_[static_cast<size_t>(f) & mask];
    }
    ring_.swap(bigger);
}

void StepResampler::step(double at, double level, double cutoff_hz)
{
    double delta = level - level_;
    level_ = level;
    if (delta == 0) return;
    double cutoff = std::clamp(cutoff_hz, kMinCutoff, kMaxCutoff);
    double scale = 2 * cutoff / rate_;      // zero crossings per frame
    double half = kZeroCrossings / scale;   // frames on each side
    int64_t first = static_cast<int64_t>(std::floor(at - half)) + 1;
    int64_t last = static_cast<int64_t>(std::ceil(at + half));
    reserve_to(last);
    const size_t mask = ring_.size() - 1;
    const double* t = step_table().data();
    double* ring = ring_.data();
    double before = 0.0;
    int64_t n = first;
    // What falls on frames already read goes into the next one.
    for (; n <= last && n < pos_; ++n) {
        double now = shape(t, (double(n) - at) * scale);
        ring[static_cast<size_t>(pos_) & mask] += delta * (now - before);
        before = now;
    }
    for (; n <= last; ++n) {
        double now = shape(t, (double(n) - at) * scale);
        ring[static_cast<size_t>(n) & mask] += delta * (now - before);
        before = now;
    }
    settled_ = std::max(settled_, last + 1);
}

void StepResampler::skip(int count)
{
    // Settled: no differences are stored from pos_ on.
    pos_ += count;
    acc_ = level_;
}

void StepResampler::read(float* out, int count, int stride)
{
    const size_t mask = ring_.size() - 1;
    for (int i = 0; i < count; ++i) {
        double& d = ring_[static_cast<size_t>(pos_) & mask];
        acc_ += d;
        d = 0.0;
        ++pos_;
        if (pos_ >= settled_) acc_ = level_;   // every step has fully risen: exact level
        out[i * stride] = static_cast<float>(acc_);
    }
}
