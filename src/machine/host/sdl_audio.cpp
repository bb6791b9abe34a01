#include "machine/host/sdl_audio.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "machine/devices/audio_ring.h"
#include "machine/host/alsa_messages.h"
#include "machine/host/thread_names.h"

namespace {
void fill(void* user, Uint8* stream, int len)
{
    // The driver's thread that calls back, named once.
    static thread_local bool named = false;
    if (!named) {
        named = true;
        name_this_thread(kCardThread);
    }
    static_cast<AudioRing*>(user)->pull(reinterpret_cast<int16_t*>(stream), len / 4);
}
}   // namespace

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
    const bool disk = driver && std::strcmp(driver, "disk") == 0;
    to_file_ = disk;
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        error_ =
            driver ? std::string("no sound card (audio driver ") + driver + ")" : "no sound card (no audio driver)";
        close();
        return false;
    }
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
    want.samples = disk ? 4800 : 512;
    want.callback = fill;
    want.userdata = &ring_;
    SDL_AudioSpec have{};
    // SDL converts to whatever the card takes, so the callback always gets
    // the format asked for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error_ = std::string("no sound card (") + SDL_GetError() + ")";
        close();
        return false;
    }
    buffer_frames_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close()
{
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}
