#include "machine/host/sdl_audio.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "machine/devices/tick_engine.h"

namespace {
void fill(void* user, Uint8* stream, int len)
{
    auto* ticks = static_cast<TickEngine*>(user);
    ticks->render(reinterpret_cast<int16_t*>(stream), len / 4);
}
}  // namespace

SdlAudio::SdlAudio(TickEngine& ticks) : ticks_(ticks) {}

SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open()
{
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    subsystem_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The disk driver stands in for a card: it writes the stream to a file
    // at the pace of its blocks, so the ticks still follow its clock.
    const bool disk = driver && std::strcmp(driver, "disk") == 0;
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        error_ = driver ? std::string("no sound card (audio driver ") + driver + ")" : "no audio driver";
        close();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = TickEngine::kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = disk ? 480 : 512;   // 480 frames: the disk driver's 10 ms pace is exact
    want.callback = fill;
    want.userdata = &ticks_;
    SDL_AudioSpec have{};
    // SDL converts to whatever the card takes, so the callback always gets
    // the format asked for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error_ = SDL_GetError();
        close();
        return false;
    }
    buffer_frames_ = have.samples;
    ticks_.start_audio();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close()
{
    if (device_) {
        ticks_.stop();   // first, so that a callback waiting on the program gives up
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}
