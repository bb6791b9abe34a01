// The sound card as the sound server's own playback stream (libpulse; a
// PipeWire desktop's pipewire-pulse answers the same): 48,000 Hz, 2
// channels, signed 16-bit. Its write callback, on the card's thread
// (zeb:card, libpulse's threaded main loop), only drains the machine's ring
// (audio_ring.h): it never waits on the program.
//
// The server is asked for two sizes of buffer. While the stream is silent
// the card is quick: the server holds kQuickFrames (SDL's block for a
// sound server) and asks for a quarter of it at a time, so that the sound
// a click starts is heard within a few ms. Once sound plays it cruises:
// the server holds kCruiseFrames and asks for kCruiseRequest at a time, so
// the card wakes 40 times a second rather than hundreds; the server's own
// buffer then carries the stream when the ring is short: the ring gives
// what it holds (AudioRing::Short::wait) and the card looks again for the
// rest every kRetry until the server has all it asked for (a server asks
// again only once it has). After kQuickAfter of
// silence it is quick again. (The server spends about half of what a
// request leaves of the buffer on its sink's latency: (tlength - 2 minreq) / 2.)
#pragma once
#include <atomic>
#include <string>

#include "machine/card/host_card.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;
struct pa_mainloop_api;
struct timeval;

class PulseCard final : public HostCard {
public:
    static constexpr int kQuickFrames = 512;           // 10.7 ms at the server while silent
    static constexpr int kQuickRequest = 128;          // 2.7 ms at a time
    static constexpr int kCruiseFrames = 3840;         // 80 ms while sound plays
    static constexpr int kCruiseRequest = 1200;        // 25 ms at a time
    static constexpr int kQuickAfter = 4800;           // frames of silence (100 ms) before quick again
    static constexpr unsigned kRetryUs = 4000;         // 4 ms
    static constexpr unsigned kAnswerUs = 3'000'000;   // a server's answer to the connection

    explicit PulseCard(AudioRing& ring);
    ~PulseCard() override;   // close()
    PulseCard(const PulseCard&) = delete;
    PulseCard& operator=(const PulseCard&) = delete;

    // Connects to the sound server (never starting one) and starts the
    // stream; false when no server answers, error() says why.
    bool open() override;
    void close() override;
    bool start() override;   // the playback stream made and connected
    void stop() override;    // and taken down: the server spends nothing on it
    const std::string& error() const override { return error_; }
    std::string thread_priority() const override;
    std::string name() const override { return "the sound server's stream"; }
    // Whether the server holds the cruising buffer now (any thread).
    bool cruising() const { return cruising_.load(std::memory_order_acquire); }
    // Callbacks ever (the card's thread counts them).
    unsigned long callbacks() const { return callbacks_.load(std::memory_order_acquire); }

private:
    static void on_context(pa_context* context, void* self);
    static void on_write(pa_stream* stream, size_t bytes, void* self);
    static void on_timeout(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv, void* self);
    static void on_retry(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv, void* self);
    void write(pa_stream* stream, size_t bytes);
    void ask(pa_stream* stream, bool cruise);

    AudioRing& ring_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* retry_ = nullptr;   // armed while the server is owed frames
    std::string error_;
    bool timed_out_ = false;   // under the loop's lock
    // The card's thread (under the loop's lock).
    bool raise_pending_ = false;
    long quiet_frames_ = 0;
    std::atomic<bool> cruising_{false};
    std::atomic<const char*> priority_{"-"};
    std::atomic<unsigned long> callbacks_{0};
};
