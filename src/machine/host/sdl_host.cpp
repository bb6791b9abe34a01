/*
 * Runs a program on its own thread while the calling thread keeps an SDL window for it. The window
 * loop passes host input to the machine, moves the host pointer where the program asked, and
 * redraws when the screen's version or the driver's cursor has changed. The two threads meet in
 * the Machine, in a Warp guarded by its mutex, and in the event the program's thread pushes as it
 * ends. The machine is switched on before that thread starts and off after it is joined.
 */
#include "machine/host/sdl_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "machine/halt.h"
#include "machine/host/key_map.h"
#include "machine/machine_impl.h"

namespace {

constexpr int W = 640, H = 480;

// The driver's own cursor (function 1): a small arrow drawn over the picture.
void draw_driver_cursor(uint32_t* rgb, int x, int y)
{
    // X is black and a dot white; past a string's end the picture shows through, so rows may
    // differ in length.
    static const char* shape[] = {"X", "XX", "X.X", "X..X", "X...X", "X....X", "X..XXX", "X.X", "XX", "X"};
    for (int r = 0; r < 10; ++r)
        for (int c = 0; shape[r][c]; ++c) {
            int px = x + c, py = y + r;
            // Clipped pixel by pixel: with the pointer at x = 639 just column 0 is drawn.
            if (px < 0 || py < 0 || px >= W || py >= H) continue;
            rgb[py * W + px] = shape[r][c] == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
        }
}

int largest_scale()
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    // 40 rows are held back from the height. A usable 1920 x 1040 gives min(3, 1000 / 480 = 2) =
    // 2, a window of 1280 x 960.
    int s = std::min(usable.w / W, (usable.h - 40) / H);
    return std::max(s, 1);
}

// SDL falls back to a video driver that shows nothing when no display
// answers: that is no window, unless the user chose the driver through
// SDL_VIDEODRIVER. Returns that driver's name, or null.
const char* invisible_fallback()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A variable set to nothing counts as no choice.
    if (asked != nullptr && asked[0] != '\0') return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return nullptr;
    for (const char* invisible : {"offscreen", "dummy"})
        if (std::strcmp(driver, invisible) == 0) return invisible;
    return nullptr;
}

struct Warp {
    std::mutex mutex;
    bool pending = false;
    int x = 0, y = 0;
};

}  // namespace

int run_in_window(void (*program)(), const MachineConfig& config)
{
    // Set before the texture is made, which takes its scaling from this hint: nearest pixel, no
    // smoothing.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zeb: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    if (const char* driver = invisible_fallback()) {
        std::fprintf(stderr,
                     "zeb: cannot open a window: no display (SDL found only its %s video driver; "
                     "set SDL_VIDEODRIVER=%s to run without a window)\n",
                     driver, driver);
        SDL_Quit();
        return 1;
    }
    int scale = largest_scale();
    SDL_Window* window = SDL_CreateWindow("ZEB", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W * scale,
                                          H * scale, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, W, H) : nullptr;
    // A null window or renderer leaves the texture null too, so this one test covers all three,
    // and SDL's error is that of the call that failed.
    if (!texture) {
        std::fprintf(stderr, "zeb: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // From here SDL reports the mouse in picture coordinates, whatever the window's size.
    SDL_RenderSetLogicalSize(renderer, W, H);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();

    Machine machine(config);
    switch_on(&machine);
    machine.start_sound(true);

    // Holds one position: a second warp before the window loop looks replaces the first.
    Warp warp;
    machine.on_mouse_warp([&warp](int x, int y) {
        std::lock_guard<std::mutex> lock(warp.mutex);
        warp.pending = true;
        warp.x = x;
        warp.y = y;
    });

    std::atomic<int> status{-1};
    Uint32 done_event = SDL_RegisterEvents(1);
    std::thread cpu([&] {
        // Stays 1 when the program returns without a MachineHalt.
        int s = 1;
        try {
            program();
        } catch (const MachineHalt& halt) {
            s = halt.status;
        }
        status = s;
        SDL_Event e{};
        e.type = done_event;
        SDL_PushEvent(&e);
    });

    std::vector<uint8_t> indices(W * H);
    std::vector<uint32_t> rgb(W * H);
    // The largest value, so that the first pass finds any other version changed and draws.
    uint64_t shown_version = ~0ull;
    int shown_cx = -1, shown_cy = -1;
    bool shown_cursor = false;
    Uint32 last_present = 0;
    bool running = true;
    int buttons = 0;

    // A change shows at the next frame: at most one present per 16 ms, and
    // while nothing changes the loop only looks every 10 ms.
    int timeout = 10;
    while (running) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeout)) {
            do {
                // Ends the process at once, as the program's thread may still be running and could
                // not be joined. _Exit flushes no streams, hence the fflush before it.
                if (e.type == SDL_QUIT) {
                    std::fflush(stdout);
                    std::_Exit(1);
                } else if (e.type == done_event) {
                    running = false;
                } else if (e.type == SDL_MOUSEMOTION) {
                    // The bars beside a picture that does not fill the window can give positions
                    // outside it.
                    machine.host_mouse_motion(std::clamp(e.motion.x, 0, W - 1), std::clamp(e.motion.y, 0, H - 1));
                } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
                    // Other buttons give 0 and leave the mask alone. Left down, right down, left
                    // up gives 1, 3, 2.
                    int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
                    if (e.type == SDL_MOUSEBUTTONDOWN) buttons |= bit; else buttons &= ~bit;
                    // The position comes with the motion events: a button event
                    // queued before the program placed the pointer would move it back.
                    machine.host_mouse_buttons(buttons);
                } else if (e.type == SDL_TEXTINPUT) {
                    // Printable ASCII comes this way and the special keys from SDL_KEYDOWN, so no
                    // key arrives twice. The bytes of a UTF-8 character beyond ASCII are dropped.
                    for (const char* c = e.text.text; *c; ++c)
                        if (static_cast<unsigned char>(*c) >= 32 && static_cast<unsigned char>(*c) < 127)
                            machine.host_key(*c, 0);
                } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
                    SDL_Keymod mod = SDL_GetModState();
                    // Given on release as well as press, and before the key itself, so the machine
                    // has the shift state first.
                    machine.host_shift(mod & KMOD_LSHIFT, mod & KMOD_RSHIFT);
                    if (e.type == SDL_KEYDOWN) {
                        int ascii = 0, scan = 0;
                        if (map_special_key(e.key.keysym.sym, ascii, scan)) machine.host_key(ascii, scan);
                    }
                }
            } while (SDL_PollEvent(&e));
        }
        {
            std::lock_guard<std::mutex> lock(warp.mutex);
            if (warp.pending) {
                warp.pending = false;
                int wx = warp.x, wy = warp.y;
                float fx = 0, fy = 0;
                int ix = 0, iy = 0;
                // The half aims at the middle of the scaled pixel: at scale 2, x = 10 becomes 21,
                // not the edge at 20.
                SDL_RenderLogicalToWindow(renderer, wx + 0.5f, wy + 0.5f, &ix, &iy);
                (void)fx;
                (void)fy;
                SDL_WarpMouseInWindow(window, ix, iy);
                // Motion queued before the warp is stale: it would move the
                // pointer back from where the program put it.
                SDL_PumpEvents();
                SDL_FlushEvent(SDL_MOUSEMOTION);
            }
        }
        int cx = 0, cy = 0;
        bool cursor = machine.driver_cursor(cx, cy);
        uint64_t version = machine.screen_version();
        bool changed = version != shown_version || cursor != shown_cursor || (cursor && (cx != shown_cx || cy != shown_cy));
        Uint32 now = SDL_GetTicks();
        timeout = 10;
        // Too early to draw: the shown_ values stay as they are, so the change is still found next
        // time. Last present at 1000 and now 1005 gives a wait of 11 ms, to 1016.
        if (changed && now - last_present < 16) timeout = 16 - static_cast<int>(now - last_present);
        if (changed && now - last_present >= 16) {
            // The version was read before the snapshot, so a drawing that raises it in between
            // counts as a new change on the next pass.
            shown_version = version;
            shown_cursor = cursor;
            shown_cx = cx;
            shown_cy = cy;
            last_present = now;
            if (machine.in_graphics_mode()) {
                machine.screen_snapshot(indices.data());
                // The mask keeps the index within 16 colours; the top byte makes the pixel opaque.
                for (int i = 0; i < W * H; ++i) rgb[i] = 0xFF000000u | Graphics::palette[indices[i] & 15];
            } else {
                std::fill(rgb.begin(), rgb.end(), 0xFF000000u);
            }
            if (cursor) draw_driver_cursor(rgb.data(), cx, cy);
            SDL_UpdateTexture(texture, nullptr, rgb.data(), W * 4);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    }
    // Joined before the machine is switched off, since the program uses it until its thread ends.
    cpu.join();
    machine.stop_sound();
    switch_on(nullptr);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::fflush(stdout);
    return status.load();
}
