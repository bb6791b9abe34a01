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
        // The last entry is divided last, so the entries before it see the same divisor and the
        // rise ends at exactly 1.
        for (double& r : rise) r /= rise.back();
        return rise;
    }();
    return table;
}
}   // namespace

// At 48,000 Hz the reach is 16 * 48000 / 4000 = 192, plus 1, and the ring doubles from 1024 to
// 2048 to hold 8 * 193 = 1544 frames.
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
    const __m128i v_last_point = _mm_set1_epi32(kTableSize - 2), v_zero = _mm_setzero_si128();
    __m256d v_n = _mm256_add_pd(_mm256_set1_pd(double(n)), _mm256_set_pd(3, 2, 1, 0));
    const __m256d v_four = _mm256_set1_pd(4.0);
    for (; n + 3 <= last; n += 4, v_n = _mm256_add_pd(v_n, v_four)) {
        const __m256d u = _mm256_mul_pd(_mm256_sub_pd(v_n, v_at), v_scale);
        const __m256d x = _mm256_mul_pd(_mm256_add_pd(u, v_z), v_res);
        const __m128i i = _mm256_cvttpd_epi32(x);
        // Points outside the table are looked up at its ends and not used.
        const __m128i at_point = _mm_min_epi32(_mm_max_epi32(i, v_zero), v_last_point);
        // Each point with the next: two neighbours in one load.
        alignas(16) int32_t p[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(p), at_point);
        asm("" : "+m"(p));   // read back from memory, not picked out of the register lane by lane
        const __m256d a = _mm256_set_m128d(_mm_loadu_pd(t + p[2]), _mm_loadu_pd(t + p[0]));
        const __m256d b = _mm256_set_m128d(_mm_loadu_pd(t + p[3]), _mm_loadu_pd(t + p[1]));
        const __m256d t0 = _mm256_unpacklo_pd(a, b), t1 = _mm256_unpackhi_pd(a, b);
        const __m256d f = _mm256_sub_pd(x, _mm256_cvtepi32_pd(i));
        __m256d now = _mm256_add_pd(t0, _mm256_mul_pd(f, _mm256_sub_pd(t1, t0)));
        // i >= kTableSize - 1, as a mask of whole lanes.
        const __m256d past_top = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpgt_epi32(i, v_last_point)));
        now = _mm256_blendv_pd(now, v_one, _mm256_or_pd(_mm256_cmp_pd(u, v_z, _CMP_GE_OQ), past_top));
        now = _mm256_blendv_pd(now, _mm256_setzero_pd(), _mm256_cmp_pd(u, v_minus_z, _CMP_LE_OQ));
        // The rise at the frame before each: `before`, then the first three.
        const __m256d prev = _mm256_blend_pd(_mm256_permute4x64_pd(now, 0x93), _mm256_set1_pd(before), 1);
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

// Eight frames at a time with AVX-512, the rest four at a time.
__attribute__((target("avx512f,avx512dq,avx512vl"))) double add_rise_avx512(double* ring, size_t mask, const double* t,
                                                                            int64_t n, int64_t last, double at,
                                                                            double scale, double delta, double before)
{
    const __m512d v_at = _mm512_set1_pd(at), v_scale = _mm512_set1_pd(scale), v_delta = _mm512_set1_pd(delta);
    const __m512d v_z = _mm512_set1_pd(StepResampler::kZeroCrossings);
    const __m512d v_minus_z = _mm512_set1_pd(-StepResampler::kZeroCrossings);
    const __m512d v_res = _mm512_set1_pd(kResolution), v_one = _mm512_set1_pd(1.0), v_zeros = _mm512_setzero_pd();
    const __m256i v_last_point = _mm256_set1_epi32(kTableSize - 2), v_zero = _mm256_setzero_si256();
    // (The masked forms, with every lane: the plain ones start from an
    // undefined register, which the compiler takes for one not set.)
    // Lanes: the points (even) and their neighbours (odd) of two halves;
    // each frame's rise moved up one, for the frame after it.
    const __m512i points = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0),
                  next = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
    const __m512i up_one = _mm512_set_epi64(6, 5, 4, 3, 2, 1, 0, 7);
    __m512d v_n = _mm512_add_pd(_mm512_set1_pd(double(n)), _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0));
    const __m512d v_eight = _mm512_set1_pd(8.0);
    for (; n + 7 <= last; n += 8, v_n = _mm512_add_pd(v_n, v_eight)) {
        const __m512d u = _mm512_mul_pd(_mm512_sub_pd(v_n, v_at), v_scale);
        const __m512d x = _mm512_mul_pd(_mm512_add_pd(u, v_z), v_res);
        const __m256i i = _mm512_mask_cvttpd_epi32(v_zero, 0xFF, x);
        const __m256i at_point = _mm256_min_epi32(_mm256_max_epi32(i, v_zero), v_last_point);
        alignas(32) int32_t p[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(p), at_point);
        asm("" : "+m"(p));   // read back from memory, not picked out of the register lane by lane
        // Each point with the next, into the four pairs of lanes of two registers.
        __m512d ab = _mm512_maskz_broadcast_f64x2(0x03, _mm_loadu_pd(t + p[0]));
        __m512d cd = _mm512_maskz_broadcast_f64x2(0x03, _mm_loadu_pd(t + p[4]));
        ab = _mm512_mask_broadcast_f64x2(ab, 0x0C, _mm_loadu_pd(t + p[1]));
        cd = _mm512_mask_broadcast_f64x2(cd, 0x0C, _mm_loadu_pd(t + p[5]));
        ab = _mm512_mask_broadcast_f64x2(ab, 0x30, _mm_loadu_pd(t + p[2]));
        cd = _mm512_mask_broadcast_f64x2(cd, 0x30, _mm_loadu_pd(t + p[6]));
        ab = _mm512_mask_broadcast_f64x2(ab, 0xC0, _mm_loadu_pd(t + p[3]));
        cd = _mm512_mask_broadcast_f64x2(cd, 0xC0, _mm_loadu_pd(t + p[7]));
        const __m512d t0 = _mm512_permutex2var_pd(ab, points, cd), t1 = _mm512_permutex2var_pd(ab, next, cd);
        const __m512d f = _mm512_sub_pd(x, _mm512_mask_cvtepi32_pd(v_zeros, 0xFF, i));
        __m512d now = _mm512_add_pd(t0, _mm512_mul_pd(f, _mm512_sub_pd(t1, t0)));
        const __mmask8 top = _mm512_cmp_pd_mask(u, v_z, _CMP_GE_OQ) | _mm256_cmpgt_epi32_mask(i, v_last_point);
        now = _mm512_mask_mov_pd(now, top, v_one);
        now = _mm512_mask_mov_pd(now, _mm512_cmp_pd_mask(u, v_minus_z, _CMP_LE_OQ), v_zeros);
        const __m512d prev =
            _mm512_mask_mov_pd(_mm512_maskz_permutexvar_pd(0xFF, up_one, now), 1, _mm512_set1_pd(before));
        const __m512d add = _mm512_mul_pd(v_delta, _mm512_sub_pd(now, prev));
        const __m128d top_two = _mm512_extractf64x2_pd(now, 3);
        before = _mm_cvtsd_f64(_mm_unpackhi_pd(top_two, top_two));
        const size_t first = static_cast<size_t>(n) & mask;
        if (first + 7 <= mask) {
            _mm512_storeu_pd(ring + first, _mm512_add_pd(_mm512_loadu_pd(ring + first), add));
        } else {
            alignas(64) double parts[8];
            _mm512_store_pd(parts, add);
            for (int k = 0; k < 8; ++k) ring[(static_cast<size_t>(n) + k) & mask] += parts[k];
        }
    }
    _mm256_zeroupper();
    return add_rise_avx2(ring, mask, t, n, last, at, scale, delta, before);
}

StepResampler::Lanes widest_lanes()
{
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
        return StepResampler::Lanes::eight;
    if (__builtin_cpu_supports("avx2")) return StepResampler::Lanes::four;
    return StepResampler::Lanes::one;
}
#else
double add_rise_avx2(double* ring, size_t mask, const double* t, int64_t n, int64_t last, double at, double scale,
                     double delta, double before)
{
    return add_rise(ring, mask, t, n, last, at, scale, delta, before);
}
double add_rise_avx512(double* ring, size_t mask, const double* t, int64_t n, int64_t last, double at, double scale,
                       double delta, double before)
{
    return add_rise(ring, mask, t, n, last, at, scale, delta, before);
}
StepResampler::Lanes widest_lanes() { return StepResampler::Lanes::one; }
#endif

std::atomic<StepResampler::Lanes> lanes{widest_lanes()};
}   // namespace

StepResampler::Lanes StepResampler::use_lanes(Lanes wanted)
{
    lanes.store(std::min(wanted, widest_lanes()), std::memory_order_relaxed);
    return lanes.load(std::memory_order_relaxed);
}

void StepResampler::reserve_to(int64_t frame)
{
    if (frame < pos_ + static_cast<int64_t>(ring_.size())) return;
    size_t size = ring_.size();
    while (frame >= pos_ + static_cast<int64_t>(size)) size *= 2;
    std::vector<double> bigger(size, 0.0);
    const size_t mask = ring_.size() - 1;
    // A frame's cell depends on the ring's length, so differences move by frame number, not by
    // index.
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
    if (cutoff_hz != cutoff_) {
        // A new cutoff (a tone's steps mostly keep theirs).
        cutoff_ = cutoff_hz;
        const double cutoff = std::clamp(cutoff_hz, kMinCutoff, kMaxCutoff);
        scale_ = 2 * cutoff / rate_;       // zero crossings per frame
        half_ = kZeroCrossings / scale_;   // frames on each side
    }
    const double scale = scale_, half = half_;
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
    switch (lanes.load(std::memory_order_relaxed)) {
    case Lanes::eight: add_rise_avx512(ring, mask, t, n, last, at, scale, delta, before); break;
    case Lanes::four: add_rise_avx2(ring, mask, t, n, last, at, scale, delta, before); break;
    case Lanes::one: add_rise(ring, mask, t, n, last, at, scale, delta, before); break;
    }
    settled_ = std::max(settled_, last + 1);
}

void StepResampler::warm() const
{
    const std::vector<double>& t = step_table();
    for (size_t i = 0; i < t.size(); i += 8) __builtin_prefetch(t.data() + i, 0, 2);
    for (size_t i = 0; i < ring_.size(); i += 8) __builtin_prefetch(ring_.data() + i, 1, 2);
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
        // Cleared because this cell next stands for the frame one ring length later.
        d = 0.0;
        ++pos_;
        if (pos_ >= settled_) acc_ = level_;   // every step has fully risen: exact level
        out[i * stride] = static_cast<float>(acc_);
    }
}
