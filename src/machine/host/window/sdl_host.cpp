#include "machine/host/window/sdl_host.h"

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
#include "machine/host/window/display_gpu.h"
#include "machine/host/window/display_lost.h"
#include "machine/host/window/end_signals.h"
#include "machine/host/window/input_wait.h"
#include "machine/host/window/key_map.h"
#include "machine/host/runner/program_runner.h"
#include "machine/thread_names.h"
#include "machine/host/window/window_picture.h"
#include "machine/host/window/window_title.h"
#include "machine/machine_impl.h"
#include "machine/safe_text.h"

namespace {

constexpr int W = WindowPicture::W, H = WindowPicture::H;

int largest_scale()
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    int s = std::min(usable.w / W, (usable.h - 40) / H);
    return std::max(s, 1);
}

// SDL falls back to a video driver that shows nothing when no display
// answers: that is no window, unless the user chose the driver through
// SDL_VIDEODRIVER. Returns that driver's name, or null.
const char* invisible_fallback()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && asked[0] != '\0') return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return nullptr;
    for (const char* invisible : {"offscreen", "dummy"})
        if (std::strcmp(driver, invisible) == 0) return invisible;
    return nullptr;
}

// Milliseconds between two presents: one display refresh.
Uint32 frame_interval(SDL_Window* window)
{
    SDL_DisplayMode mode{};
    int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    return static_cast<Uint32>(std::max(1, 1000 / hz));
}

// Where the program last put the pointer (function 4, a range), for the
// window thread to move the host pointer there.
struct Warp {
    std::mutex mutex;
    bool pending = false;
    int x = 0, y = 0;
};

// A change of at most this many picture pixels is small: a play marker
// that moved, a progress bar that grew.
constexpr int kSmallChange = 256;
// A picture that moves by itself in small steps is looked at about this
// often (milliseconds), at whole refreshes: 30 times a second at 60 Hz.
constexpr Uint32 kSmallStepsMs = 33;

struct Window {
    SDL_Window* window = nullptr;
    WindowPicture picture;
    Uint32 interval = 16;        // one display refresh
    Uint32 slow_interval = 16;   // whole refreshes of about kSmallStepsMs
    Uint32 last_refresh = 0;
    bool look = true;   // the picture may have changed since the last look
    // After a frame the window looks again at the next refresh by itself,
    // for as long as the picture keeps changing, and asks the program to
    // report a change only once it has come to rest: a moving picture
    // costs one wakeup a frame and no report from the program.
    bool watching = false;
    // A picture that moves in batches of two frames (the program's, while
    // sound plays) changes every other refresh: one quiet refresh is still
    // motion, and the window asks for reports only after a second.
    int quiet = 0;
    bool rearmed = false;         // watching one refresh more after asking for reports again
    uint64_t shown_changes = 0;   // Machine::picture_changes() at the last frame
    bool redraw = false;          // the window needs the shown frame again (exposed, resized)
    // The last frame was a small change the picture made by itself: the
    // next look waits for slow_interval, unless input comes first (the
    // answer to a key or a click is looked at the next refresh).
    bool small_steps = false;
    bool input = false;   // input came since the last frame
    int buttons = 0;
};

// Alt+Enter and F11 are the window's own keys, as in emulators: they switch
// between the window and the whole screen and never reach the machine.
bool window_key(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode sym = key.keysym.sym;
    if (sym == SDLK_F11) return true;
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
}

// The desktop's whole screen at its own resolution, or the window again;
// the picture is placed anew when the size change arrives.
void toggle_full_screen(SDL_Window* window)
{
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The window at the largest whole scale the desktop holds; false (with
// the reason on standard error) when there is none.
bool open_window(Window& w)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // The end signals are the host's (EndSignals), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zeb: cannot open a window: %s\n", safe_text(SDL_GetError()).c_str());
        return false;
    }
    if (const char* driver = invisible_fallback()) {
        std::fprintf(stderr,
                     "zeb: cannot open a window: no display (SDL found only its %s video driver; "
                     "set SDL_VIDEODRIVER=%s to run without a window)\n",
                     driver, driver);
        SDL_Quit();
        return false;
    }
    const int scale = largest_scale();
    // Made once, for the way its picture is drawn on this display.
    const DisplayGpu gpu = display_gpu();
    w.window = SDL_CreateWindow("ZEB", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W * scale, H * scale,
                                SDL_WINDOW_RESIZABLE | WindowPicture::window_flags(gpu));
    if (w.window == nullptr || !w.picture.open(w.window, gpu)) {
        std::fprintf(stderr, "zeb: cannot open a window: %s\n",
                     safe_text(w.window == nullptr ? SDL_GetError() : w.picture.error()).c_str());
        w.picture.close();
        SDL_Quit();
        return false;
    }
    w.interval = frame_interval(w.window);
    w.slow_interval = std::max(w.interval, kSmallStepsMs / w.interval * w.interval);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    return true;
}

// One host event, given to the machine's devices.
void translate(const SDL_Event& e, Machine& machine, Window& w)
{
    if (e.type == SDL_WINDOWEVENT) {
        // The pointer's next motion is already read at the new size.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) w.picture.place();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            w.redraw = true;
    } else if (e.type == SDL_MOUSEMOTION) {
        int x = 0, y = 0;
        w.picture.to_picture(e.motion.x, e.motion.y, x, y);
        machine.host_mouse_motion(x, y);
        w.look = true;   // the driver's cursor follows
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            w.buttons |= bit;
        else
            w.buttons &= ~bit;
        // The position comes with the motion events: a button event
        // queued before the program placed the pointer would move it back.
        machine.host_mouse_buttons(w.buttons);
    } else if (e.type == SDL_TEXTINPUT) {
        for (const char* c = e.text.text; *c; ++c)
            if (static_cast<unsigned char>(*c) >= 32 && static_cast<unsigned char>(*c) < 127) machine.host_key(*c, 0);
    } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        SDL_Keymod mod = SDL_GetModState();
        machine.host_shift(mod & KMOD_LSHIFT, mod & KMOD_RSHIFT);
        if (window_key(e.key)) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat) toggle_full_screen(w.window);
        } else if (e.type == SDL_KEYDOWN) {
            int ascii = 0, scan = 0;
            if (map_special_key(e.key.keysym.sym, ascii, scan)) machine.host_key(ascii, scan);
        }
    }
}

// True when the host pointer is over the window (not over another window
// above it, nor outside it in a drag that began in it) and the window has
// the keyboard focus: the user is working in the window.
bool pointer_in_window(SDL_Window* window)
{
    if (SDL_GetMouseFocus() != window || SDL_GetKeyboardFocus() != window) return false;
    int gx = 0, gy = 0, left = 0, top = 0, width = 0, height = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &left, &top);
    SDL_GetWindowSize(window, &width, &height);
    return gx >= left && gy >= top && gx < left + width && gy < top + height;
}

// The host pointer follows the program's only while the user works in the
// window: one that has left it goes where the user moves it, and the next
// motion in the window brings the program's pointer along instead.
void follow_warp(Warp& warp, Window& w)
{
    std::lock_guard<std::mutex> lock(warp.mutex);
    if (!warp.pending) return;
    warp.pending = false;
    if (!pointer_in_window(w.window)) return;
    int wx = 0, wy = 0;
    w.picture.to_window(warp.x, warp.y, wx, wy);
    SDL_WarpMouseInWindow(w.window, wx, wy);
    // Motion queued before the warp is stale: it would move the pointer
    // back from where the program put it.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
}

// The window's copy of the machine's screen, kept up to date with what the
// program draws.
struct ScreenCopy {
    std::vector<uint8_t> indices = std::vector<uint8_t>(static_cast<size_t>(W) * H);
    std::vector<Graphics::Span> drawn = std::vector<Graphics::Span>(H);
};

// The machine's picture, shown when it differs from the frame shown.
// A window of a new size (resized, the whole screen or back) is drawn whole
// first, in its new place; a change is then shown over it.
void present_when_changed(Machine& machine, Window& w, ScreenCopy& copy)
{
    if (w.redraw) {
        w.redraw = false;
        w.picture.redraw();
    }
    if (w.watching && !w.look) {
        // A refresh after a frame: the next one if the picture moved on,
        // else (after a second quiet refresh) a report of the next change
        // asked for, and one refresh more for a change the program made
        // just as it was asked.
        w.last_refresh = SDL_GetTicks();
        if (machine.picture_changes() != w.shown_changes) {
            w.look = true;
        } else if (++w.quiet < 2) {
            // still moving: at the next refresh
        } else if (!w.rearmed) {
            w.rearmed = true;
            if (machine.picture_taken() != w.shown_changes) w.look = true;
        } else {
            w.watching = w.rearmed = false;
        }
    }
    if (w.look) {
        w.look = false;
        w.watching = true;
        w.quiet = 0;
        w.rearmed = false;
        w.last_refresh = SDL_GetTicks();
        w.shown_changes = machine.picture_changes();
        int cx = 0, cy = 0;
        const bool cursor = machine.driver_cursor(cx, cy);
        const bool graphics = machine.screen_changes(copy.indices.data(), copy.drawn.data());
        w.picture.show(copy.indices.data(), copy.drawn.data(), graphics, cursor, cx, cy);
        w.small_steps = !w.input && w.picture.last_change() <= kSmallChange;
        w.input = false;
    }
}

// Milliseconds from the last frame to the next look.
Uint32 next_look(const Window& w) { return w.small_steps && !w.input ? w.slow_interval : w.interval; }

// What earlier runs kept, named on standard error (the program names it
// on its console).
void name_kept_before(const Machine& machine)
{
    for (const std::string& path : machine.kept.earlier())
        std::fprintf(stderr, "zeb: kept from an earlier run: %s\n", safe_text(path).c_str());
}

}   // namespace

int run_in_window(void (*program)(), const MachineConfig& config)
{
    // Before any thread: every thread started from here on leaves the end
    // signals to the watcher below.
    EndSignals::block();
    Window w;
    if (!open_window(w)) return 1;
    // Before the machine: its threads ring it.
    InputWait input;
    input.open(w.window);

    Machine machine(config);
    switch_on(&machine);
    name_kept_before(machine);
    machine.start_sound(true);
    // Named once SDL, the graphics and the sound server's library have
    // started the threads of their own that would take the name too.
    name_this_thread(kWindowThread);

    // A signal asks the program to end (it keeps its work first); a second
    // one, when the program has not come to that yet, ends the editor at
    // once, without the temporary files of a save under way.
    EndSignals signals;
    signals.start([&machine](int, int count) {
        if (count == 1) {
            machine.request_end(desktop::End::signal);
            return;
        }
        machine.remove_unfinished_files();
        std::fflush(stdout);
        std::_Exit(1);
    });

    Warp warp;
    machine.on_mouse_warp([&warp](int x, int y) {
        std::lock_guard<std::mutex> lock(warp.mutex);
        warp.pending = true;
        warp.x = x;
        warp.y = y;
    });

    const Uint32 done_event = SDL_RegisterEvents(3);
    const Uint32 picture_event = done_event + 1;
    const Uint32 title_event = done_event + 2;
    // An event of ours for the window's thread, from any thread.
    auto push = [&input](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
        input.ring();
    };
    machine.on_picture_change([push, picture_event] { push(picture_event); });
    // The title is set here, on the window's thread, as SDL wants it.
    machine.on_title_change([push, title_event] { push(title_event); });
    ProgramRunner cpu;
    cpu.start(program, [push, done_event](int) { push(done_event); });
    // The display gone: ended as by a signal, the sample kept, within a
    // few seconds (the process is ending whatever the program does).
    watch_display_loss([&machine, &cpu] {
        machine.request_end(desktop::End::signal);
        const Uint32 until = SDL_GetTicks() + 5000;
        while (cpu.running() && SDL_GetTicks() < until) SDL_Delay(10);
        if (cpu.running()) machine.remove_unfinished_files();
    });

    // The window sleeps until something happens: input, a change the
    // program reports (picture_event), the program's end, or, while the
    // picture moves, the next display refresh. A change is shown at most
    // once per refresh.
    ScreenCopy copy;
    bool running = true;
    while (running) {
        SDL_Event e;
        bool got;
        const bool due = w.look || w.watching;
        const Uint32 since = SDL_GetTicks() - w.last_refresh;
        if (due && since < next_look(w))
            got = input.wait(e, static_cast<int>(next_look(w) - since));
        else if (due || w.redraw)
            got = SDL_PollEvent(&e) != 0;
        else
            got = SDL_WaitEvent(&e) != 0;
        for (; got; got = SDL_PollEvent(&e) != 0) {
            // The close button: the program asks, when it has work to
            // lose, and ends or goes on; the window waits for neither.
            if (e.type == SDL_QUIT)
                machine.request_end(desktop::End::close);
            else if (e.type == done_event)
                running = false;
            else if (e.type == picture_event)
                w.look = true;
            else if (e.type == title_event)
                SDL_SetWindowTitle(w.window, desktop_title(machine.title()).c_str());
            else {
                translate(e, machine, w);
                w.input = true;
            }
        }
        follow_warp(warp, w);
        if ((w.look || w.watching) && SDL_GetTicks() - w.last_refresh < next_look(w)) continue;   // at the next look
        present_when_changed(machine, w, copy);
    }
    cpu.join();
    stop_watching_display_loss();
    signals.stop();
    machine.stop_sound();
    switch_on(nullptr);
    w.picture.close();
    SDL_DestroyWindow(w.window);
    SDL_Quit();
    std::fflush(stdout);
    return cpu.status();
}
