// A machine's devices wired as the machine wires them, for device tests.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "machine/devices/audio_ring.h"
#include "machine/devices/board.h"
#include "machine/host/script/tick_capture.h"
#include "machine/rates.h"

// Frames of audio that end just after tick `n` of a counter that started
// at the timeline's beginning with `divisor`.
inline int frames_for(int n, uint32_t divisor = 100)
{
    return static_cast<int>(uint64_t(n) * divisor * rates::kSoundHz / rates::kTimerHz) + 1;
}

// The board on a virtual timeline that the test moves itself (this
// thread is the machine's CPU), with a sound card's ring to drain.
struct Rig : Board {
    explicit Rig(const BoardOptions& o = {})
        : Board(Clock::Pace::script, o), capture(ticks, sound, lpt1, lpt2, sound_blaster)
    {
        clock.allow_until(~0ull);
    }
    ~Rig() { sound.attach(nullptr); }

    // Channel 0, mode 2, low byte then high byte: what playback writes.
    void program_timer(uint16_t divisor)
    {
        ports.out(0x43, 0x34);
        ports.out(0x40, divisor & 0xFF);
        ports.out(0x40, divisor >> 8);
    }
    // The sound from the present on goes to the card.
    void start_audio()
    {
        sound.attach(&ring);
        rendered = 0;
        base = clock.cycles();
    }
    // Moves the timeline on by `frames` of sound and takes them as the
    // sound card would, in blocks.
    std::vector<int16_t> render(int frames, int block = 512)
    {
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        for (int done = 0; done < frames; done += block) {
            int n = std::min(block, frames - done);
            rendered += static_cast<uint64_t>(n);
            clock.catch_up(base + (rendered * rates::kTimerHz + rates::kSoundHz - 1) / rates::kSoundHz);
            ring.pull(out.data() + 2 * done, n);
        }
        return out;
    }
    // Lets `seconds` of machine time pass.
    void run_for(double seconds) { clock.catch_up(clock.cycles() + Clock::cycles_for(seconds)); }

    TickCapture capture;   // every tick's levels, as the scripted host keeps them
    AudioRing ring;
    uint64_t base = 0;   // cycles at the first frame rendered
    uint64_t rendered = 0;
};
