#include "machine/devices/step_resampler.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Frames n .. last of a step into ring (n >= the frames read), one at a
// time: what the step adds to each frame, `before` the rise at the frame
// before n; returns the rise at `last`.
double add_rise(double* ring, size_t mask, const double* t, int64_t n, int64_t last, double at, double scale,
                double delta, double before)
{
    for (; n <= last; ++n) {
        double now = shape(t, (double(n) - at) * scale);
        ring[static_cast<size_t>(n) & mask] += delta * (now - before);
        before = now;
    }
    return before;
}

#if defined(__x86_64__)
// The same, four frames at a time with AVX2: the same operations in the
// same order on each frame (no fused multiply-add), so the same bits.
__attribute__((target("avx2"))) double add_rise_avx2(double* ring, size_t mask, const double* t, int64_t n,
                                                     int64_t last, double at, double scale, double delta, double before)
{
    const __m256d v_at = _mm256_set1_pd(at), v_scale = _mm256_set1_pd(scale), v_delta = _mm256_set1_pd(delta);
    const __m256d v_z = _mm256_set1_pd(StepResampler::kZeroCrossings);
    const __m256d v_minus_z = _mm256_set1_pd(-StepResampler::kZeroCrossings);
    const __m256d v_res = _mm256_set1_pd(kResolution), v_one = _mm256_set1_pd(1.0);
    const __m128i v_below_top = _mm_set1_epi32(kTableSize - 2), v_zero = _mm_setzero_si128();
    const __m128i v_last_point = _mm_set1_epi32(kTableSize - 2);
    __m256d v_n = _mm256_add_pd(_mm256_set1_pd(double(n)), _mm256_set_pd(3, 2, 1, 0));
    const __m256d v_four = _mm256_set1_pd(4.0);
    for (; n + 3 <= last; n += 4, v_n = _mm256_add_pd(v_n, v_four)) {
        const __m256d u = _mm256_mul_pd(_mm256_sub_pd(v_n, v_at), v_scale);
        const __m256d x = _mm256_mul_pd(_mm256_add_pd(u, v_z), v_res);
        const __m128i i = _mm256_cvttpd_epi32(x);
        // Points outside the table are looked up at its ends and not used.
        const __m128i at_point = _mm_min_epi32(_mm_max_epi32(i, v_zero), v_last_point);
        // Each point with the next: two neighbours in one load.
        alignas(16) int32_t points[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(points), at_point);
        const __m256d a = _mm256_set_m128d(_mm_loadu_pd(t + points[2]), _mm_loadu_pd(t + points[0]));
        const __m256d b = _mm256_set_m128d(_mm_loadu_pd(t + points[3]), _mm_loadu_pd(t + points[1]));
        const __m256d t0 = _mm256_unpacklo_pd(a, b), t1 = _mm256_unpackhi_pd(a, b);
        const __m256d f = _mm256_sub_pd(x, _mm256_cvtepi32_pd(i));
        __m256d now = _mm256_add_pd(t0, _mm256_mul_pd(f, _mm256_sub_pd(t1, t0)));
        // i >= kTableSize - 1, as a mask of whole lanes.
        const __m256d past_top = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpgt_epi32(i, v_below_top)));
        now = _mm256_blendv_pd(now, v_one, _mm256_or_pd(_mm256_cmp_pd(u, v_z, _CMP_GE_OQ), past_top));
        now = _mm256_blendv_pd(now, _mm256_setzero_pd(), _mm256_cmp_pd(u, v_minus_z, _CMP_LE_OQ));
        // The rise at the frame before each: `before`, then the first three.
        const __m256d rotated = _mm256_permute4x64_pd(now, 0x93);
        const __m256d prev = _mm256_blend_pd(rotated, _mm256_set1_pd(before), 1);
        const __m256d add = _mm256_mul_pd(v_delta, _mm256_sub_pd(now, prev));
        before = _mm256_cvtsd_f64(_mm256_permute4x64_pd(now, 0xFF));
        const size_t first = static_cast<size_t>(n) & mask;
        if (first + 3 <= mask) {
            _mm256_storeu_pd(ring + first, _mm256_add_pd(_mm256_loadu_pd(ring + first), add));
        } else {
            alignas(32) double parts[4];
            _mm256_store_pd(parts, add);
            for (int k = 0; k < 4; ++k) ring[(static_cast<size_t>(n) + k) & mask] += parts[k];
        }
    }
    // The upper halves cleared, or the plain code after this would wait on
    // them at every instruction.
    _mm256_zeroupper();
    return add_rise(ring, mask, t, n, last, at, scale, delta, before);
}

bool host_has_avx2() { return __builtin_cpu_supports("avx2"); }
#else
double add_rise_avx2(double* ring, size_t mask, const double* t, int64_t n, int64_t last, double at, double scale,
                     double delta, double before)
{
    return add_rise(ring, mask, t, n, last, at, scale, delta, before);
}
bool host_has_avx2() { return false; }
#endif

std::atomic<bool> vector_steps{host_has_avx2()};
}   // namespace

bool StepResampler::use_vector_unit(bool on)
{
    vector_steps.store(on && host_has_avx2(), std::memory_order_relaxed);
    return vector_steps.load(std::memory_order_relaxed);
}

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
    if (vector_steps.load(std::memory_order_relaxed))
        add_rise_avx2(ring, mask, t, n, last, at, scale, delta, before);
    else
        add_rise(ring, mask, t, n, last, at, scale, delta, before);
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
