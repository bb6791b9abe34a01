// The yardstick for the editor's rest: a plain SDL window of the editor's
// size that waits for events, with a silent audio device open at the
// editor's rate and SDL's default block. It does nothing until it is
// closed.
//
// usage: zeb_plain_window [WIDTHxHEIGHT]   (default 640x480)
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

namespace {
void silence(void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<size_t>(len)); }
}   // namespace

int main(int argc, char** argv)
{
    int w = 640, h = 480;
    if (argc > 1 && (std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)) {
        std::fprintf(stderr, "usage: zeb_plain_window [WIDTHxHEIGHT]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "plain_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("plain window", 0, 0, w, h, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "plain_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);

    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 0;   // SDL's default block
    want.callback = silence;
    SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio == 0) {
        std::fprintf(stderr, "plain_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_PauseAudioDevice(audio, 0);

    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_RenderPresent(renderer);
    }
    SDL_CloseAudioDevice(audio);
    SDL_Quit();
    return 0;
}
