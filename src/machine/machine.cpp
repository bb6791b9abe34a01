// Assembles the machine: every device and service, wired together.
#include "machine/machine_impl.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <stdexcept>

#include "machine/halt.h"
#include "machine/host/sdl_audio.h"

namespace {
Machine* current = nullptr;
}

Machine& the_machine()
{
    if (current == nullptr) throw MachineHalt{1};
    if (!Interrupts::in_interrupt()) current->program_calls.fetch_add(1, std::memory_order_relaxed);
    return *current;
}

void switch_on(Machine* machine) { current = machine; }

Machine::Machine(const MachineConfig& cfg)
    : config(cfg),
      clock(cfg.time_scale),
      bios(cfg),
      graphics(cfg.ega_display, cfg.graphics_fails),
      ports(),
      interrupts(cfg.foreign_tick_handler, cfg.memory_manager),
      timer(ports),
      port61(ports),
      lpt1(ports, 0x378),
      lpt2(ports, cfg.lpt2_present ? 0x278 : 0),
      sound_blaster(ports, cfg.sound_blaster_port),
      ticks(clock, interrupts, timer, lpt1, lpt2, sound_blaster),
      keyboard(clock, bios),
      mouse(clock, cfg, keyboard.activity()),
      files(cfg, clock, bios),
      far_memory(cfg.far_memory_bytes),
      console()
{
    ticks.set_on_tick([this] { bios.tick(); });
    ticks.set_between_ticks([this] { let_program_run(); });
    bios.set_peek_hook([this](uint16_t segment, uint16_t offset) -> uint8_t {
        uint8_t value = 0;
        return interrupts.peek(segment, offset, value) ? value : 0;
    });
    console.set_screen_hook([this](const std::string& text) {
        if (graphics.graphics_on()) graphics.console_write(text);
    });
}

Machine::~Machine()
{
    switch_off();
    stop_sound();
}

void Machine::host_mouse_motion(int x, int y) { mouse.host_motion(x, y); }
void Machine::host_mouse_buttons(int buttons) { mouse.host_buttons(buttons); }
void Machine::host_key(int ascii, int scan) { keyboard.host_key(ascii, scan); }
void Machine::host_shift(bool left, bool right) { keyboard.host_shift(left, right); }
void Machine::on_mouse_warp(std::function<void(int, int)> warp) { mouse.on_warp(std::move(warp)); }

bool Machine::driver_cursor(int& x, int& y)
{
    auto c = mouse.cursor();
    x = c.x;
    y = c.y;
    return c.visible;
}

uint64_t Machine::screen_version() const { return graphics.version(); }
void Machine::screen_snapshot(uint8_t* out) const { graphics.snapshot(out); }
bool Machine::in_graphics_mode() const { return graphics.graphics_on(); }

void Machine::start_sound(bool use_sound_card)
{
    if (use_sound_card) {
        ticks.set_capture(false);   // a user's run keeps no record of its sound
        sound_card_ = std::make_unique<SdlAudio>(ticks);
        if (sound_card_->open()) return;
        std::fprintf(stderr, "zeb: no sound card (%s); playing silently\n", sound_card_->error().c_str());
        sound_card_.reset();
    }
    ticks.start_thread();
}

void Machine::stop_sound()
{
    if (sound_card_) {
        sound_card_->close();
        sound_card_.reset();
    }
    ticks.stop();
}

void Machine::switch_off()
{
    clock.power_off();
}

// Ticks come in bursts (a sound card block, a batch of the timing thread),
// but on the old machine the program ran between every two of them: a
// handler that ends playback is seen, and removed, before the next tick.
// So while a program handler is on vector 1Ch, each tick waits until the
// program has made a few machine calls; not while the program sleeps (a
// delay, a paced poll), and never longer than 20 ms (a program blocked in
// some other way, or a host that does not schedule it).
void Machine::let_program_run()
{
    if (interrupts.get(0x1C).segment != Interrupts::kProgramSegment) return;
    constexpr uint64_t calls_between_ticks = 8;
    const uint64_t start = program_calls.load(std::memory_order_relaxed);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    while (program_calls.load(std::memory_order_relaxed) - start < calls_between_ticks) {
        if (!clock.powered() || clock.sleepers() > 0 || std::chrono::steady_clock::now() > deadline) return;
        std::this_thread::yield();
    }
}

unsigned long Machine::idle_polls() { return keyboard.activity().idle_polls(); }
