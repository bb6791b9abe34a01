// The yardstick for the editor's latency: a plain SDL window with an audio
// device open at the editor's rate and block (48,000 Hz, 512 frames) that
// plays a 440 Hz tone for 250 ms from each mouse button release, as soon
// as its callback runs next. It runs until it is closed.
#include <SDL2/SDL.h>

#include <atomic>
#include <cmath>
#include <cstdio>

namespace {
constexpr int kRate = 48000;
constexpr int kToneFrames = kRate / 4;
std::atomic<int> start{0};   // releases not yet answered
int left = 0;                // frames of tone still to play (callback only)
double phase = 0;

void fill(void*, Uint8* stream, int len)
{
    auto* out = reinterpret_cast<int16_t*>(stream);
    if (start.exchange(0) > 0) left = kToneFrames;
    for (int i = 0; i < len / 4; ++i) {
        int16_t v = 0;
        if (left > 0) {
            --left;
            v = static_cast<int16_t>(20000 * std::sin(phase));
            phase += 2 * M_PI * 440.0 / kRate;
        }
        out[2 * i] = out[2 * i + 1] = v;
    }
}
}   // namespace

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "click_tone: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("click tone", 0, 0, 640, 480, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "click_tone: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = fill;
    SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio == 0) {
        std::fprintf(stderr, "click_tone: %s\n", SDL_GetError());
        return 1;
    }
    SDL_PauseAudioDevice(audio, 0);
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_MOUSEBUTTONUP) start.fetch_add(1);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_RenderPresent(renderer);
    }
    SDL_CloseAudioDevice(audio);
    SDL_Quit();
    return 0;
}
