#include "machine/card/sdl_audio.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "machine/card/alsa_messages.h"
#include "machine/card/card_priority.h"
#include "machine/devices/audio_ring.h"
#include "machine/thread_names.h"

void SdlAudio::fill(void* user, uint8_t* stream, int len)
{
    // The driver's thread that calls back, named once; it and the threads
    // the driver started are raised at the first block after each start
    // (card_priority.h).
    static thread_local bool first = true;
    auto* self = static_cast<SdlAudio*>(user);
    if (first) {
        first = false;
        name_this_thread(kCardThread);
    }
    // The first block after a start: the driver's threads have set their
    // own priorities by now (SDL's audio thread sets one as it starts), so
    // that ours is the one that holds.
    if (self->raise_pending_.exchange(false, std::memory_order_acquire)) self->raise_driver_threads();
    self->ring_.pull(reinterpret_cast<int16_t*>(stream), len / 4);
}

SdlAudio::SdlAudio(AudioRing& ring) : ring_(ring) {}

SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open()
{
    if (device_) return true;
    quiet_alsa_messages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("no sound card (") + SDL_GetError() + ")";
        return false;
    }
    subsystem_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    to_file_ = driver && std::strcmp(driver, "disk") == 0;
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        error_ =
            driver ? std::string("no sound card (audio driver ") + driver + ")" : "no sound card (no audio driver)";
        close();
        return false;
    }
    if (!start()) {
        close();
        return false;
    }
    return true;
}

bool SdlAudio::start()
{
    if (device_) return true;
    SDL_AudioSpec want{};
    want.freq = AudioRing::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // 512 frames (10.7 ms): a sound server then keeps a few ms of its own
    // in hand, enough for its client thread to be late on a busy host.
    // A file has no listener waiting: the disk driver takes 100 ms at a time
    // (its pace is exact at 4,800 frames), so that its thread and the
    // program's wake ten times a second (the card pace gives a file a
    // lead of two blocks).
    want.samples = to_file_ ? 4800 : 512;
    want.callback = fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the card takes, so the callback always gets
    // the format asked for.
    const std::vector<pid_t> before = card_priority::threads();
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error_ = std::string("no sound card (") + SDL_GetError() + ")";
        return false;
    }
    // The threads the driver started for the device (the machine's own
    // threads all exist by now), raised at the first callback.
    const std::vector<pid_t> after = card_priority::threads();
    driver_threads_.clear();
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(driver_threads_));
    driver_raised_.store(0, std::memory_order_relaxed);
    driver_real_time_.store(0, std::memory_order_relaxed);
    driver_priority_.store("-", std::memory_order_relaxed);
    raise_pending_.store(true, std::memory_order_release);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::raise_driver_threads()
{
    const pid_t me = gettid();
    int raised = 0, real_time = 0;
    const char* granted = "-";
    for (const pid_t tid : driver_threads_) {
        const char* got = card_priority::raise(tid);
        if (tid == me) priority_.store(got, std::memory_order_release);
        if (got == card_priority::kTheSystems) {
            ++real_time;
        } else {
            ++raised;
            granted = got;
        }
    }
    // A callback on a thread of its own that the driver did not start now.
    if (std::find(driver_threads_.begin(), driver_threads_.end(), me) == driver_threads_.end())
        priority_.store(card_priority::raise(me), std::memory_order_release);
    driver_raised_.store(raised, std::memory_order_relaxed);
    driver_real_time_.store(real_time, std::memory_order_relaxed);
    driver_priority_.store(granted, std::memory_order_release);
    raised_starts_.fetch_add(1, std::memory_order_release);
}

void SdlAudio::stop()
{
    if (device_) {
        card_priority::lower_all();
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

std::string SdlAudio::name() const
{
    const char* driver = subsystem_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return std::string("SDL driver ") + (driver ? driver : "-");
}

std::string SdlAudio::thread_priority() const
{
    std::string text = priority_.load(std::memory_order_acquire);
    const int raised = driver_raised_.load(std::memory_order_relaxed);
    const int real_time = driver_real_time_.load(std::memory_order_relaxed);
    if (raised > 0) {
        text +=
            ", its driver's threads " + std::to_string(raised) + " " + driver_priority_.load(std::memory_order_acquire);
        if (real_time > 0) text += " and " + std::to_string(real_time) + " " + card_priority::kTheSystems;
    } else if (real_time > 0) {
        text += ", its driver's threads " + std::to_string(real_time) + " " + card_priority::kTheSystems;
    }
    if (card_priority::withdrawn()) text += "; real-time withdrawn (a thread ran 200 ms without sleeping)";
    return text;
}

void SdlAudio::close()
{
    stop();
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}
