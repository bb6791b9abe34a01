/*
 * Feeds the sound server's playback stream from a ring of frames, and moves the server between a
 * small and a large buffer as silence and sound alternate. open() builds the loop, the context and
 * then the stream; stop() removes just the stream, so that start() can make another on the same
 * connection, and close() takes down the rest. In between, the loop's thread does the work: a
 * server request or a retry timer enters write(), which pulls frames, hands them over, arms the
 * timer for a shortfall and picks the buffer size.
 */
#include "machine/card/pulse_card.h"

#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "machine/card/card_priority.h"
#include "machine/devices/audio_ring.h"
#include "machine/thread_names.h"

namespace {
// Two channels of 16-bit samples: 2 x 2 bytes. libpulse counts in bytes, the ring in frames.
constexpr size_t kFrameBytes = 4;

// Sizes in bytes for either mode. Quick: tlength 512 x 4 = 2,048 and minreq 128 x 4 = 512.
// Cruising: 3,840 x 4 = 15,360 and 1,200 x 4 = 4,800.
pa_buffer_attr attributes(bool cruise)
{
    pa_buffer_attr a{};
    // All ones leaves the choice to the server; fragsize matters to recording streams alone.
    const uint32_t none = static_cast<uint32_t>(-1);
    a.maxlength = none;
    // Playing as soon as a request's worth is there, at the start and after
    // an underrun (by default the server waits for a whole tlength, which
    // the ring's lead may never hold: the card would wait for itself).
    a.prebuf = static_cast<uint32_t>(PulseCard::kQuickRequest * kFrameBytes);
    a.fragsize = none;
    a.tlength = static_cast<uint32_t>((cruise ? PulseCard::kCruiseFrames : PulseCard::kQuickFrames) * kFrameBytes);
    a.minreq = static_cast<uint32_t>((cruise ? PulseCard::kCruiseRequest : PulseCard::kQuickRequest) * kFrameBytes);
    return a;
}
}   // namespace

PulseCard::PulseCard(AudioRing& ring) : ring_(ring) {}

PulseCard::~PulseCard() { close(); }

// Runs on the loop's thread at each change of the connection's state, and wakes open(), which
// reads the state itself.
void PulseCard::on_context(pa_context*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseCard*>(self)->loop_, 0);
}

bool PulseCard::open()
{
    if (context_) return true;
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) {
        error_ = "no sound server (libpulse could not start)";
        return false;
    }
    pa_threaded_mainloop_set_name(loop_, kCardThread);
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "ZEB");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "zeb");
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "production");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "ZEB", props);
    pa_proplist_free(props);
    if (!context_) {
        error_ = "no sound server (libpulse could not make a context)";
        close();
        return false;
    }
    pa_context_set_state_callback(context_, on_context, this);
    // Held before the loop's thread starts, so that no state change can slip in between open()'s
    // look at the state and its wait. The wait gives the lock up while it sleeps.
    pa_threaded_mainloop_lock(loop_);
    bool ready = false, late = false;
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0 &&
        pa_threaded_mainloop_start(loop_) == 0) {
        // A server that takes the connection and never answers is none.
        pa_time_event* timeout = pa_context_rttime_new(context_, pa_rtclock_now() + kAnswerUs, on_timeout, this);
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) {
                ready = true;
                break;
            }
            // A failed or ended connection leaves here at once; one that merely hangs leaves when
            // the timer sets timed_out_.
            if (!PA_CONTEXT_IS_GOOD(state) || timed_out_) break;
            pa_threaded_mainloop_wait(loop_);
        }
        late = !ready && timed_out_;
        // Freed whether or not it fired: on_timeout() leaves its event to this line.
        if (timeout) pa_threaded_mainloop_get_api(loop_)->time_free(timeout);
    }
    if (late)
        error_ = "no sound server (no answer within 3 s)";
    else if (!ready)
        error_ = std::string("no sound server (") + pa_strerror(pa_context_errno(context_)) + ")";
    pa_threaded_mainloop_unlock(loop_);
    // Called with the lock released: on failure close() joins the loop's thread, which needs the
    // lock to finish. start() has then set error_ itself.
    if (!ready || !start()) {
        close();
        return false;
    }
    return true;
}

// Makes a stream in quick mode on the open connection; true at once when there is one already.
// True means that the connect request went out: the stream becomes ready later, on the loop's
// thread.
bool PulseCard::start()
{
    if (!context_) return false;
    pa_threaded_mainloop_lock(loop_);
    if (stream_) {
        pa_threaded_mainloop_unlock(loop_);
        return true;
    }
    // 48,000 Hz, two channels, signed 16-bit: the ring's frames as they are.
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<uint32_t>(AudioRing::kRate), 2};
    stream_ = pa_stream_new(context_, "ZEB sound", &format, nullptr);
    const pa_buffer_attr attr = attributes(false);
    // The mode and the count must match the quick attributes sent below, so that the first sound
    // makes write() ask for the larger buffer.
    cruising_.store(false, std::memory_order_release);
    quiet_frames_ = 0;
    raise_pending_ = true;
    // Set before connecting, so that the server's first request finds its callback.
    if (stream_) pa_stream_set_write_callback(stream_, on_write, this);
    // The server sets its sink's latency by what this stream asks.
    const bool ok =
        stream_ && pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) == 0;
    if (!ok) {
        error_ = std::string("the sound server refused the stream (") + pa_strerror(pa_context_errno(context_)) + ")";
        if (stream_) {
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
    }
    pa_threaded_mainloop_unlock(loop_);
    return ok;
}

// Taking the loop's lock waits for a running callback to end, so none is inside write() while the
// stream goes. The connection stays up.
void PulseCard::stop()
{
    if (!loop_) return;
    card_priority::lower_all();
    pa_threaded_mainloop_lock(loop_);
    // A timer left armed would fire for a stream that is gone.
    if (retry_) {
        pa_threaded_mainloop_get_api(loop_)->time_free(retry_);
        retry_ = nullptr;
    }
    if (stream_) {
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    pa_threaded_mainloop_unlock(loop_);
}

void PulseCard::close()
{
    stop();
    // Needs the lock free, as stop() leaves it, since it joins the thread. With the thread ended,
    // the context can be taken down without locking. The loop goes last, because the context uses
    // its API.
    if (loop_) pa_threaded_mainloop_stop(loop_);
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    if (loop_) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

void PulseCard::on_write(pa_stream* stream, size_t bytes, void* self)
{
    static_cast<PulseCard*>(self)->write(stream, bytes);
}

void PulseCard::on_timeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self)
{
    // A time event fires once.
    auto* card = static_cast<PulseCard*>(self);
    card->timed_out_ = true;
    pa_threaded_mainloop_signal(card->loop_, 0);
}

// Looks again for frames the ring could not give earlier, asking the server afresh how much it has
// room for.
void PulseCard::on_retry(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self)
{
    auto* card = static_cast<PulseCard*>(self);
    api->time_free(event);
    // Cleared before write() runs, which would otherwise restart the event just freed instead of
    // making a new one.
    card->retry_ = nullptr;
    if (!card->stream_ || pa_stream_get_state(card->stream_) != PA_STREAM_READY) return;
    const size_t owed = pa_stream_writable_size(card->stream_);
    // The largest size_t is libpulse's error value, not an amount of room.
    if (owed != static_cast<size_t>(-1) && owed > 0) card->write(card->stream_, owed);
}

// Records the new mode at once, without waiting for the server to answer. Dropping the operation's
// reference does not cancel the request.
void PulseCard::ask(pa_stream* stream, bool cruise)
{
    cruising_.store(cruise, std::memory_order_release);
    const pa_buffer_attr attr = attributes(cruise);
    if (pa_operation* op = pa_stream_set_buffer_attr(stream, &attr, nullptr, nullptr)) pa_operation_unref(op);
}

// Gives the server up to `bytes` from the ring. If 1,200 frames are asked for and the ring gives
// 700, those are written and a timer is set to look for the other 500 in 4 ms.
void PulseCard::write(pa_stream* stream, size_t bytes)
{
    // The first block after a start: the card's thread raised (card_priority.h).
    if (raise_pending_) {
        raise_pending_ = false;
        priority_.store(card_priority::raise(gettid()), std::memory_order_release);
    }
    callbacks_.fetch_add(1, std::memory_order_release);
    const bool cruising = cruising_.load(std::memory_order_relaxed);
    int frames = static_cast<int>(bytes / kFrameBytes);
    while (frames > 0) {
        void* data = nullptr;
        // In and out: libpulse may offer less room than asked for, and the loop then goes round
        // for the remainder.
        size_t room = static_cast<size_t>(frames) * kFrameBytes;
        if (pa_stream_begin_write(stream, &data, &room) < 0 || !data) return;
        const int want = std::min(frames, static_cast<int>(room / kFrameBytes));
        const int given =
            ring_.pull(static_cast<int16_t*>(data), want, cruising ? AudioRing::Short::wait : AudioRing::Short::bridge);
        if (given <= 0) {
            // Hands back the block that begin_write lent, as nothing was put in it.
            pa_stream_cancel_write(stream);
            break;
        }
        pa_stream_write(stream, data, static_cast<size_t>(given) * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        frames -= given;
        // The ring ran short, so another pull now would gain nothing.
        if (given < want) break;
    }
    // The rest once the ring holds it.
    if (frames > 0) {
        const pa_usec_t at = pa_rtclock_now() + kRetryUs;
        // One event serves all shortfalls: a request that comes while it is armed moves it rather
        // than adding a second.
        if (retry_)
            pa_context_rttime_restart(context_, retry_, at);
        else
            retry_ = pa_context_rttime_new(context_, at, on_retry, this);
    }
    // Sound from here on: the larger buffer; silence long enough: the quick one.
    if (!ring_.marked_silent()) {
        quiet_frames_ = 0;
        if (!cruising) ask(stream, true);
    } else if (cruising) {
        // Counts the frames requested, not those given: four requests of 1,200 reach kQuickAfter.
        // Any sound in between sets the count back to 0.
        quiet_frames_ += static_cast<long>(bytes / kFrameBytes);
        if (quiet_frames_ >= kQuickAfter) ask(stream, false);
    }
}

std::string PulseCard::thread_priority() const
{
    std::string text = priority_.load(std::memory_order_acquire);
    if (card_priority::withdrawn()) text += "; real-time withdrawn (a thread ran 200 ms without sleeping)";
    return text;
}
