#include "machine/card/sdl_audio.h"

#include <SDL2/SDL.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "machine/devices/audio_ring.h"
#include "machine/card/alsa_messages.h"
#include "machine/thread_names.h"

namespace {
// The callback's thread must run the moment the server asks, whatever else
// the host is busy with, as a sound server's clients do through rtkit: a
// real-time priority where the system grants it, else a raised one.
constexpr int kCardRealTime = 10;
constexpr int kCardNice = -11;
const char* raise_this_thread()
{
    sched_param param{};
    param.sched_priority = kCardRealTime;
    if (std::getenv("ZEB_NO_RT") == nullptr && sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0)
        return "fifo 10";
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kCardNice) == 0) return "nice -11";
    return "normal";
}
}   // namespace

void SdlAudio::fill(void* user, uint8_t* stream, int len)
{
    // The driver's thread that calls back, named and raised once.
    static thread_local bool first = true;
    auto* self = static_cast<SdlAudio*>(user);
    if (first) {
        first = false;
        name_this_thread(kCardThread);
        self->priority_.store(raise_this_thread(), std::memory_order_release);
    }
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
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error_ = std::string("no sound card (") + SDL_GetError() + ")";
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::stop()
{
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

void SdlAudio::close()
{
    stop();
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}
