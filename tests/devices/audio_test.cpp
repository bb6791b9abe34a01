// The sound card's stream: band-limited steps, tones without the tick
// rate's images, no seams between callback blocks, silence as 0.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <vector>

#include "machine/pace/card_pace.h"
#include "machine/pace/sound_card.h"
#include "rig.h"

namespace {
constexpr double kPi = std::numbers::pi;

// Amplitude of the component at `freq` in every second sample of `s`
// starting at `channel`, over frames [from, to), Hann-windowed.
double amplitude(const std::vector<int16_t>& s, int channel, double freq, int from, int to)
{
    std::complex<double> acc = 0;
    double wsum = 0;
    int n = to - from;
    for (int i = 0; i < n; ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * kPi * i / (n - 1));
        double t = double(from + i) / rates::kSoundHz;
        acc += w * double(s[2 * (from + i) + channel]) * std::polar(1.0, -2 * kPi * freq * t);
        wsum += w;
    }
    return 2 * std::abs(acc) / wsum;
}

double db(double ratio) { return 20 * std::log10(ratio); }

PortBus* bus = nullptr;
long n = 0;
int toggle = 0;
double tone_hz = 1000, tone_rate = 1193182.0 / 100;

uint8_t tone_level(long i)
{
    return static_cast<uint8_t>(std::lround(128 + 100 * std::sin(2 * kPi * tone_hz * i / tone_rate)));
}

void blaster_tone()
{
    bus->out(0x22C, 0x10);
    while (bus->in(0x22C) & 0x80) {
    }
    bus->out(0x22C, tone_level(n++));
}
// The stereo routine with the tone on the strobe channel only.
void stereo_left_tone()
{
    bus->out(0x37A, 0);
    bus->out(0x378, toggle ? 128 : tone_level(n++));
    bus->out(0x37A, toggle ? 2 : 1);
    toggle = !toggle;
}

void start_card(Rig& rig)
{
    rig.ports.out(0x226, 1);
    rig.ports.out(0x226, 0);
    rig.ports.in(0x22A);
    rig.ports.out(0x22C, 0xD1);
}
}   // namespace

TEST(StepResampler, AStepRisesFromExactlyTheOldToExactlyTheNewLevel)
{
    struct Case {
        double at;
        double cutoff;
    };
    for (Case c : {Case{600.0, 5966.0}, Case{600.37, 5966.0}, Case{600.5, 20000.0}, Case{601.9, 2000.0},
                   Case{700.25, 100.0 /* below the lowest cutoff: held at 2 kHz */}}) {
        SCOPED_TRACE(c.at);
        StepResampler r(48000);
        std::vector<float> out(1400);
        r.step(c.at, 50.0, c.cutoff);
        r.read(out.data(), 1400);
        double cutoff = std::clamp(c.cutoff, StepResampler::kMinCutoff, StepResampler::kMaxCutoff);
        double half = StepResampler::kZeroCrossings * 48000 / (2 * cutoff);
        ASSERT_LE(half, r.reach());
        for (int i = 0; i < 1400; ++i) {
            if (i <= c.at - half) {
                ASSERT_EQ(out[i], 0.0f) << i;
            }
            if (i >= c.at + half) {
                ASSERT_EQ(out[i], 50.0f) << i;
            }
        }
        // Symmetric: half way up at the step's own time.
        double a = std::floor(c.at), f = c.at - a;
        double mid = out[int(a)] * (1 - f) + out[int(a) + 1] * f;
        EXPECT_NEAR(mid, 25.0, 2.5);
        EXPECT_LT(out[int(a) - 1], 25.0f);   // a rise over frames, not a jump
        EXPECT_GT(out[int(a) + 2], 25.0f);
    }
}

TEST(StepResampler, StepsTooLateOrManyStillEndOnTheirLevel)
{
    StepResampler r(48000);
    std::vector<float> out(4000);
    r.read(out.data(), 1000);
    r.step(990.0, -30.0, 8000.0);   // partly in frames already read
    for (int i = 0; i < 200; ++i) r.step(1100.0 + i * 4.02, (i % 2) ? 40.0 : -40.0, 6000.0);
    r.step(1950.0, 7.0, 6000.0);
    r.read(out.data(), 3000);
    EXPECT_EQ(out[2999], 7.0f);
    EXPECT_EQ(r.level(), 7.0);
}

TEST(StepResampler, FourOrEightFramesAtATimeGiveTheSameFramesBitForBit)
{
    using Lanes = StepResampler::Lanes;
    const Lanes widest = StepResampler::use_lanes(Lanes::eight);
    if (widest == Lanes::one) GTEST_SKIP() << "the host has no vector unit for steps";
    // Steps at every fraction of a frame, at the ends of the cutoffs and
    // beyond, some partly in frames already read, over a ring that wraps.
    auto frames = [](Lanes lanes) {
        StepResampler::use_lanes(lanes);
        StepResampler r(48000);
        std::vector<float> out(9000);
        int read = 0;
        for (int i = 0; i < 400; ++i) {
            const double cutoffs[] = {5966.0, 2000.0, 20000.0, 100.0, 30000.0, 2983.0};
            const double at = i == 100 ? read - 20.5 : 300.0 + i * 19.37 + (i % 7) * 0.125;
            r.step(at, double((i * 37) % 255) - 127.0, cutoffs[i % 6]);
            if (i % 10 == 9) {
                r.read(out.data() + read, 190);
                read += 190;
            }
        }
        r.read(out.data() + read, 9000 - read);
        return out;
    };
    const std::vector<float> one = frames(Lanes::one);
    EXPECT_NE(one[8000], 0.0f);
    for (Lanes lanes : {Lanes::four, Lanes::eight}) {
        if (lanes > widest) continue;
        SCOPED_TRACE(lanes == Lanes::four ? "four" : "eight");
        const std::vector<float> many = frames(lanes);
        EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(float)), 0);
    }
    StepResampler::use_lanes(widest);
}

TEST(AudioStream, NothingDrivenIsSilence)
{
    Rig rig;
    std::vector<int16_t> before = rig.render(1000);   // audio not started: silence
    rig.start_audio();
    rig.program_timer(100);
    start_card(rig);           // speaker on at level 128
    rig.ports.out(0x37A, 0);   // what playback writes first, whatever the device
    std::vector<int16_t> after = rig.render(24000);
    for (int16_t v : before) ASSERT_EQ(v, 0);
    for (int16_t v : after) ASSERT_EQ(v, 0);
}

TEST(AudioStream, TonesComeOutWithoutTheImagesOfTheTickRate)
{
    struct Case {
        const char* what;
        InterruptHandler handler;
        double hz;
        double rate;   // of each channel's writes
        bool right_silent;
    };
    const Case cases[] = {
        {"mono: Sound Blaster, 1 kHz at 11,932 Hz", blaster_tone, 1000, 1193182.0 / 100, false},
        {"stereo: strobe channel, 500 Hz at 5,966 Hz", stereo_left_tone, 500, 1193182.0 / 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        bus = &rig.ports;
        n = 0;
        toggle = 0;
        tone_hz = c.hz;
        tone_rate = c.rate;
        start_card(rig);
        rig.program_timer(100);
        rig.start_audio();
        rig.interrupts.set(0x1C, c.handler);
        std::vector<int16_t> s = rig.render(48000);
        const int from = 9600, to = 48000;   // past the start's transient
        // A held level droops a little with frequency (sin x / x).
        double x = kPi * c.hz / c.rate;
        double expected = 100 * 256 * std::sin(x) / x;
        double tone = amplitude(s, 0, c.hz, from, to);
        EXPECT_NEAR(tone, expected, 0.03 * expected);
        for (double image : {c.rate - c.hz, c.rate + c.hz, 2 * c.rate - c.hz}) {
            // Held without filtering, the first image would be about -21 dB.
            EXPECT_LT(db(amplitude(s, 0, image, from, to) / tone), -60) << image << " Hz";
        }
        if (c.right_silent) {
            EXPECT_LT(db(amplitude(s, 1, c.hz, from, to) / tone), -80);
        } else {
            EXPECT_NEAR(amplitude(s, 1, c.hz, from, to), tone, 1e-6 * tone);
        }
    }
}

namespace {
// The latch on LPT1, tick by tick: a tone on both speakers, then (with
// `parted`) a second tone on one of them, then both held at 128 until
// tick `held_until`, then the first tone on both again; `mirrored` puts
// the second tone on the left instead of the right.
bool parted = false, mirrored = false;
long held_until = 0;
enum { kBoth = 2000, kApart = 6000, kEnd = 24000 };
void latch_tones()
{
    const long i = n++;
    const uint8_t one = tone_level(i), other = static_cast<uint8_t>(128 + (i * 7) % 90 - 45);
    bus->out(0x37A, 0);
    if (i >= kBoth && i < kApart && parted) {
        bus->out(0x378, mirrored ? other : one);
        bus->out(0x37A, 1);   // strobe: left
        bus->out(0x378, mirrored ? one : other);
        bus->out(0x37A, 3);   // auto-feed: right
        return;
    }
    bus->out(0x378, i >= kApart && i < held_until ? 128 : one);
    bus->out(0x37A, 3);   // both at once
}
}   // namespace

TEST(AudioStream, EachSpeakerPlaysItsOwnLevelsWhetherTheOtherPlaysTheSameOrNot)
{
    // Held long enough for both to fade out and come to rest as one, and
    // held only until their steps have risen, their filters still apart.
    for (long held : {20000l, 7500l}) {
        SCOPED_TRACE(held);
        auto play = [held](bool apart, bool mirror) {
            Rig rig;
            bus = &rig.ports;
            n = 0;
            tone_hz = 440;
            tone_rate = 1193182.0 / 100;
            parted = apart;
            mirrored = mirror;
            held_until = held;
            rig.program_timer(100);
            rig.start_audio();
            rig.interrupts.set(0x1C, latch_tones);
            return rig.render(frames_for(kEnd));
        };
        const std::vector<int16_t> stereo = play(true, false), mono = play(false, false), mirror = play(true, true);
        auto speaker = [](const std::vector<int16_t>& s, int c) {
            std::vector<int16_t> out;
            for (size_t i = c; i < s.size(); i += 2) out.push_back(s[i]);
            return out;
        };
        // The left speaker's sound is its own levels' alone; the right
        // one's is what the left would play with the right's levels.
        EXPECT_EQ(speaker(stereo, 0), speaker(mono, 0));
        EXPECT_EQ(speaker(stereo, 1), speaker(mirror, 0));
        const size_t apart = static_cast<size_t>(frames_for(kApart)) - 100;
        EXPECT_NE(stereo[2 * apart], stereo[2 * apart + 1]) << "two tones while apart";
        const size_t again = static_cast<size_t>(frames_for(kEnd)) - 100;
        EXPECT_NE(stereo[2 * again], 0);
        if (held == 20000) {
            EXPECT_EQ(stereo[2 * again], stereo[2 * again + 1]) << "one again after both came to rest";
        }
    }
}

TEST(AudioStream, BlocksOfAnySizeJoinWithoutASeam)
{
    auto play = [](const std::vector<int>& blocks) {
        Rig rig;
        bus = &rig.ports;
        n = 0;
        tone_hz = 700;
        tone_rate = 1193182.0 / 100;
        start_card(rig);
        rig.program_timer(100);
        rig.start_audio();
        rig.interrupts.set(0x1C, blaster_tone);
        std::vector<int16_t> all;
        for (int b : blocks) {
            std::vector<int16_t> part(2 * static_cast<size_t>(b));
            part = rig.render(b, b);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    std::vector<int16_t> whole = play({12000});
    std::vector<int16_t> pieces = play({1, 7, 333, 512, 1024, 2, 4096, 6025});
    ASSERT_EQ(whole.size(), pieces.size());
    EXPECT_EQ(whole, pieces);
    int loud = 0;
    for (int16_t v : whole) loud += std::abs(v) > 10000;
    EXPECT_GT(loud, 1000) << "the tone is there";
}

TEST(AudioStream, AHeldLevelFadesToZeroWithoutAJumpBack)
{
    Rig rig;
    start_card(rig);
    rig.program_timer(100);
    rig.start_audio();
    rig.render(480);
    rig.ports.out(0x22C, 0x10);
    rig.ports.out(0x22C, 0xC0);   // one level, then left standing
    std::vector<int16_t> s = rig.render(48000);
    size_t peak = 0;
    for (size_t i = 0; i < s.size(); i += 2)
        if (s[i] > s[peak]) peak = i;
    EXPECT_NEAR(s[peak], 64 * 256, 0.1 * 64 * 256);
    // After the rise only the slow fade: no drop once the port falls idle.
    for (size_t i = peak + 100; i < s.size(); i += 2)
        ASSERT_LT(std::abs(s[i] - s[i - 2]), 20) << "no click at frame " << i / 2;
    EXPECT_LT(std::abs(s[s.size() - 2]), 16);
    EXPECT_EQ(rig.capture.ticks().back().left, 0xC0) << "the capture keeps the level itself";
}

TEST(AudioStream, ALevelIsHeardAtTheMomentOfItsWriteNotAtTheNextTick)
{
    // At FFFFh the ticks fall at 65,535 and 131,070 cycles; the write falls between.
    constexpr uint64_t kWrite = 100000;
    struct Case {
        const char* what;
        void (*before)(Rig&);   // at the start
        void (*write)(Rig&);    // at kWrite
        TickSample level;       // then held
        int rise;               // from the level before
    };
    const Case cases[] = {
        {"a DAC byte on LPT1", [](Rig&) {}, [](Rig& r) { r.ports.out(0x378, 0xE0); }, {0xE0, 0xE0}, 0x60},
        {"the Sound Blaster's speaker off",
         [](Rig& r) {
             start_card(r);
             r.ports.out(0x22C, 0x10);
             r.ports.out(0x22C, 0x40);
         },
         [](Rig& r) { r.ports.out(0x22C, 0xD3); },
         {128, 128},
         0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same timeline with and without the write: the first frame
        // that differs is where the write is heard.
        auto play = [&](bool write, std::vector<TickCapture::Change>* changes) {
            Rig rig;
            rig.program_timer(0xFFFF);
            rig.start_audio();
            c.before(rig);
            rig.clock.catch_up(kWrite);
            EXPECT_EQ(rig.ticks.ticks(), 1u);
            rig.capture.record_changes(true);
            if (write) c.write(rig);
            std::vector<int16_t> s = rig.render(6000);   // past the next tick
            EXPECT_EQ(rig.ticks.ticks(), 2u);
            if (changes) *changes = rig.capture.changes();
            return s;
        };
        std::vector<TickCapture::Change> changes;
        std::vector<int16_t> with = play(true, &changes);
        std::vector<int16_t> without = play(false, nullptr);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].at, kWrite) << "stamped with the write's cycle";
        EXPECT_EQ(changes[0].level, c.level);

        const double at = double(kWrite) * rates::kSoundHz / rates::kTimerHz;   // frame 4022.9
        size_t first = 0;
        while (first < with.size() / 2 && with[2 * first] == without[2 * first]) ++first;
        EXPECT_GE(double(first), std::floor(at)) << "nothing is heard before the write";
        EXPECT_LE(double(first), at + rates::kSoundHz / 1000) << "heard within 1 ms of it";
        // Risen long before the next tick (frame 5272): a step reaches at
        // most reach() frames on either side of its centre, which lies
        // reach() frames after the write. (The DC filter has begun to take
        // a little back by then.)
        StepResampler reference(rates::kSoundHz);
        size_t risen = static_cast<size_t>(at) + 2 * static_cast<size_t>(reference.reach()) + 1;
        EXPECT_GT(with[2 * risen] - without[2 * risen], 256 * c.rise / 2);
        EXPECT_EQ(with[2 * risen], with[2 * risen + 1]) << "on both speakers";
    }
}

TEST(AudioRing, AShortPullHoldsTheLastFrameAndCountsTheGap)
{
    AudioRing ring;
    int16_t out[2 * 8];
    ring.pull(out, 2);   // empty from the start: silence
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{0, 0, 0, 0}));

    const int16_t three[] = {1, -1, 2, -2, 3, -3};
    ring.push(three, 3);
    ring.pull(out, 5);
    EXPECT_EQ(std::vector<int16_t>(out, out + 10), (std::vector<int16_t>{1, -1, 2, -2, 3, -3, 3, -3, 3, -3}));
    ring.pull(out, 4);   // empty again: still the last frame
    EXPECT_EQ(std::vector<int16_t>(out, out + 8), (std::vector<int16_t>{3, -3, 3, -3, 3, -3, 3, -3}));

    // Bridged frames are not taken: the stream goes on where it stopped.
    const int16_t two[] = {4, -4, 5, -5};
    ring.push(two, 2);
    ring.pull(out, 2);
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{4, -4, 5, -5}));
    EXPECT_EQ(ring.consumed(), 5u);

    AudioRing::Stats s = ring.stats();
    EXPECT_EQ(s.callbacks, 4u);
    EXPECT_EQ(s.frames, 13u);
    EXPECT_EQ(s.dropouts, 3u);
    EXPECT_EQ(s.bridged, 2u + 2u + 4u);
    EXPECT_EQ(s.overflowed, 0u);
    EXPECT_EQ(s.block, 2);
    ring.reset_stats();
    EXPECT_EQ(ring.stats().dropouts, 0u);
    EXPECT_EQ(ring.stats().bridged, 0u);
}

TEST(AudioRing, ACardThatCanWaitIsGivenWhatTheRingHoldsOfASoundAndNoGap)
{
    AudioRing ring;
    int16_t out[2 * 8] = {};
    const int16_t three[] = {1, -1, 2, -2, 3, -3};
    ring.push(three, 3);
    EXPECT_EQ(ring.pull(out, 8, AudioRing::Short::wait), 3);
    EXPECT_EQ(std::vector<int16_t>(out, out + 6), std::vector<int16_t>(three, three + 6));
    const uint64_t pulls = ring.pulls();
    const int64_t last = ring.last_pull_ns();
    EXPECT_EQ(ring.pull(out, 8, AudioRing::Short::wait), 0) << "empty: nothing given, nothing made up";
    EXPECT_EQ(ring.position(), 3u) << "only what was given counts as played";
    EXPECT_EQ(ring.pulls(), pulls) << "a look that found nothing is no callback";
    EXPECT_EQ(ring.last_pull_ns(), last);

    const int16_t two[] = {4, -4, 5, -5};
    ring.push(two, 2);
    EXPECT_EQ(ring.pull(out, 8, AudioRing::Short::wait), 2);
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), std::vector<int16_t>(two, two + 4)) << "the stream goes on";
    EXPECT_EQ(ring.stats().dropouts, 0u);
    EXPECT_EQ(ring.stats().bridged, 0u);
    EXPECT_EQ(ring.stats().frames, 5u);

    // Silence is still made up whole.
    ring.mark_silent();
    EXPECT_EQ(ring.pull(out, 4, AudioRing::Short::wait), 4);
    EXPECT_EQ(std::vector<int16_t>(out, out + 8), std::vector<int16_t>(8, 0));
    EXPECT_EQ(ring.position(), 9u);
}

TEST(AudioRing, PushesBeyondCapacityAreDroppedAndCountedAndTheRestWrapsInOrder)
{
    AudioRing ring;
    auto frames = [](int from, int count) {
        std::vector<int16_t> v;
        for (int i = from; i < from + count; ++i) {
            v.push_back(static_cast<int16_t>(i));
            v.push_back(static_cast<int16_t>(-i));
        }
        return v;
    };
    const int cap = static_cast<int>(AudioRing::kCapacity);
    std::vector<int16_t> full = frames(0, cap + 10);
    ring.push(full.data(), full.size() / 2);
    EXPECT_EQ(ring.written(), AudioRing::kCapacity);
    EXPECT_EQ(ring.stats().overflowed, 10u);
    // The producer's frames that were dropped count as taken by the card,
    // so the producer is paced from where its own count stands.
    EXPECT_EQ(ring.position(), 10u);

    std::vector<int16_t> out(2 * 100);
    ring.pull(out.data(), 100);
    EXPECT_EQ(out, frames(0, 100));
    // Room for 100 again, past the end of the buffer.
    std::vector<int16_t> more = frames(cap, 101);
    ring.push(more.data(), 101);
    EXPECT_EQ(ring.stats().overflowed, 11u);
    out.resize(2 * static_cast<size_t>(cap));
    ring.pull(out.data(), cap);
    EXPECT_EQ(out, frames(100, cap));
    EXPECT_EQ(ring.stats().dropouts, 0u);
}

TEST(CardPace, BeforeAnyPullTheProducerMayLeadTheCardByTheLead)
{
    Rig rig;
    CardPace pace(rig.ring, rig.sound, 480, nullptr, CardPace::Timing::callbacks_only);
    EXPECT_EQ(pace.kind(), CardPace::Kind::card);
    EXPECT_EQ(pace.allowed(), rig.ring.consumed() + 480);
    std::vector<int16_t> some(2 * 300, 7);
    rig.ring.push(some.data(), 300);
    EXPECT_EQ(pace.allowed(), 480u) << "what the producer wrote does not move it";
    EXPECT_EQ(pace.host_seconds_until(480), 0.0);
    EXPECT_DOUBLE_EQ(pace.host_seconds_until(480 + 4800), 0.1);
}

TEST(AudioRing, SilenceIsMadeUpAsSilenceAndASoundAfterItBeginsWithTheNextBlockWhole)
{
    AudioRing ring;
    int16_t out[2 * 8];
    const int16_t zeros[2 * 4] = {};
    ring.push(zeros, 4);
    ring.mark_silent();
    ring.pull(out, 8);   // four held, four made up
    EXPECT_EQ(std::vector<int16_t>(out, out + 16), std::vector<int16_t>(16, 0));
    EXPECT_EQ(ring.consumed(), 4u);
    EXPECT_EQ(ring.position(), 8u) << "made-up silence counts as played";
    EXPECT_EQ(ring.stats().dropouts, 0u);
    EXPECT_EQ(ring.stats().made_up, 4u);

    // Two frames of silence queued, then a sound, which the card takes
    // before the program has rendered a whole block of it.
    ring.push(zeros, 2);
    ring.sound_begins();
    const int16_t tone[] = {5, -5, 6, -6, 7, -7};
    ring.push(tone, 3);
    ring.pull(out, 4);
    EXPECT_EQ(std::vector<int16_t>(out, out + 8), (std::vector<int16_t>{0, 0, 5, -5, 6, -6, 7, -7}))
        << "the queued silence passed over, the start padded in front, nothing cut";
    EXPECT_EQ(ring.stats().dropouts, 0u);
    EXPECT_EQ(ring.stats().made_up, 5u);

    // Within the sound a gap is a gap: bridged and counted.
    ring.pull(out, 2);
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{7, -7, 7, -7}));
    EXPECT_EQ(ring.stats().dropouts, 1u);
    EXPECT_EQ(ring.stats().bridged, 2u);
}

TEST(AudioStream, TheProgramLeavesOutTheSilenceTheCardMadeUp)
{
    Rig rig;
    rig.program_timer(100);
    rig.start_audio();
    rig.render(480);
    ASSERT_TRUE(rig.ring.marked_silent());
    // The program slept while the card played on: 1,000 frames made up.
    std::vector<int16_t> out(2 * 1000);
    rig.ring.pull(out.data(), 1000);
    ASSERT_EQ(rig.ring.position(), 1480u);
    rig.clock.catch_up(rig.base + rates::cycles_of(1480 + 480) + 1);
    EXPECT_EQ(rig.ring.written(), 480u + 480u) << "only what comes after the card's position";
    EXPECT_EQ(rig.ring.producer_position(), 1960u);
    // A level then is heard from where the card is.
    rig.ports.out(0x378, 0xE0);
    rig.run_for(0.01);
    EXPECT_FALSE(rig.ring.marked_silent());
    rig.ring.pull(out.data(), 1000);
    int loud = 0;
    for (int16_t v : out) loud += v > 10000;
    EXPECT_GT(loud, 0);
    EXPECT_EQ(rig.ring.stats().dropouts, 0u);
}

namespace {
struct FakeCard : SoundCard {
    int starts = 0, stops = 0;
    bool start() override
    {
        ++starts;
        return true;
    }
    void stop() override { ++stops; }
};
}   // namespace

TEST(CardPace, ACardRestsAfterTwoSecondsOfSilenceAndInputOrALevelStartsItAgain)
{
    Rig rig;
    rig.program_timer(100);
    rig.start_audio();
    FakeCard card;
    int64_t now = 1'000'000'000;
    CardPace pace(rig.ring, rig.sound, 480, &card, CardPace::Timing::callbacks_only, [&] { return now; });
    rig.render(480);
    pace.tend();
    now += 1'900'000'000;
    pace.tend();
    EXPECT_FALSE(pace.resting()) << "1.9 s of silence";
    now += 200'000'000;
    pace.tend();
    ASSERT_TRUE(pace.resting());
    EXPECT_EQ(card.stops, 1);
    EXPECT_EQ(pace.kind(), CardPace::Kind::host) << "the host clock stands in";
    const uint64_t h0 = pace.horizon();
    now += 100'000'000;
    EXPECT_NEAR(double(pace.horizon() - h0), double(rates::cycles_of(4800)), 1.0) << "a tenth of a host second";
    EXPECT_EQ(pace.host_wait(TimelinePace::kNever), TimelinePace::kUntilWoken) << "nothing to feed";

    pace.input();
    pace.tend();
    EXPECT_FALSE(pace.resting());
    EXPECT_EQ(card.starts, 1);
    EXPECT_EQ(pace.kind(), CardPace::Kind::card);

    // Quiet again, rested again; then a level change starts the card.
    pace.tend();
    now += 2'100'000'000;
    pace.tend();
    ASSERT_TRUE(pace.resting());
    pace.tend();   // the silence the card would have played, made up
    rig.clock.catch_up(rig.sound.cycle_of_frame(rig.ring.position()));
    rig.ports.out(0x378, 0xE0);
    rig.run_for(0.002);
    pace.tend();
    EXPECT_FALSE(pace.resting());
    EXPECT_EQ(card.starts, 2);
    EXPECT_TRUE(pace.wants_batches()) << "sound to feed";
}
