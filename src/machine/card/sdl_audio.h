// The sound card: an SDL audio device at 48,000 Hz, 2 channels, signed
// 16-bit, whose callback (on the card's thread, zeb:card) only drains the
// machine's ring (audio_ring.h): it never waits on the program. The card
// pace starts and stops the device (pace/sound_card.h).
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

#include "machine/card/host_card.h"

class AudioRing;

class SdlAudio final : public HostCard {
public:
    explicit SdlAudio(AudioRing& ring);
    ~SdlAudio() override;   // close()
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens SDL's audio and starts the device. False when there is no
    // sound card (no device, or only SDL's dummy driver, which keeps no
    // time): the machine then keeps time by the host clock. SDL's disk
    // driver counts as a card. error() tells why.
    bool open() override;
    void close() override;
    bool start() override;
    void stop() override;
    const std::string& error() const override { return error_; }
    // A card with no listener: SDL's disk driver, which writes a file.
    bool to_file() const override { return to_file_; }
    // What the system granted the card's thread ("fifo 10", "nice -11",
    // "normal", or "real-time already" when the system gave it more; "-"
    // before the first callback), and the threads its driver started at the
    // last start().
    std::string thread_priority() const override;
    std::string name() const override;
    // Starts whose first callback has raised the driver's threads.
    unsigned raised_starts() const { return raised_starts_.load(std::memory_order_acquire); }

private:
    static void fill(void* user, uint8_t* stream, int len);
    void raise_driver_threads();   // the callback's thread, first block after a start

    AudioRing& ring_;
    uint32_t device_ = 0;
    bool subsystem_ = false;
    bool to_file_ = false;
    std::string error_;
    std::atomic<const char*> priority_{"-"};
    std::atomic<int> driver_raised_{0};
    std::atomic<int> driver_real_time_{0};
    std::atomic<const char*> driver_priority_{"-"};
    // Written by start() before the device plays, read by the first callback.
    std::vector<pid_t> driver_threads_;
    std::atomic<bool> raise_pending_{false};
    std::atomic<unsigned> raised_starts_{0};
};
