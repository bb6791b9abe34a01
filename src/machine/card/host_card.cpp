/*
 * Opens the sound server's stream unless SDL_AUDIODRIVER is set and not empty, then falls back to
 * SDL, whose error is the only one reported.
 */
#include "machine/card/host_card.h"

#include <cstdlib>

#include "machine/card/pulse_card.h"
#include "machine/card/sdl_audio.h"

std::unique_ptr<HostCard> open_host_card(AudioRing& ring, std::string& error)
{
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || !*driver) {
        auto pulse = std::make_unique<PulseCard>(ring);
        if (pulse->open()) return pulse;
    }
    auto sdl = std::make_unique<SdlAudio>(ring);
    if (sdl->open()) return sdl;
    error = sdl->error();
    return nullptr;
}
