// The sound card: an SDL audio device at 48,000 Hz, 2 channels, signed
// 16-bit, whose callback drives the machine's ticks (TickEngine::render).
#pragma once
#include <cstdint>
#include <string>

class TickEngine;

class SdlAudio {
public:
    explicit SdlAudio(TickEngine& ticks);
    ~SdlAudio();   // close()
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device and hands the ticks to its callback. False when
    // there is no sound card (no device, or only SDL's dummy driver, which
    // keeps no time): the caller then starts the ticks' own thread. SDL's
    // disk driver counts as a card. error() tells why.
    bool open();
    // Stops the ticks (the timeline stays, for the thread to go on with)
    // and closes the device.
    void close();
    bool is_open() const { return device_ != 0; }
    const std::string& error() const { return error_; }
    int buffer_frames() const { return buffer_frames_; }

private:
    TickEngine& ticks_;
    uint32_t device_ = 0;
    bool subsystem_ = false;
    int buffer_frames_ = 0;
    std::string error_;
};
