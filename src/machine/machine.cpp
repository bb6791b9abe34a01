// Assembles the machine: every device and service, wired together.
#include "machine/machine_impl.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "machine/halt.h"
#include "machine/card/host_card.h"
#include "machine/pace/card_pace.h"
#include "machine/safe_text.h"

namespace {
Machine* current = nullptr;
}   // namespace

Machine& the_machine()
{
    if (current == nullptr) throw MachineHalt{1};
    return *current;
}

Machine& machine_call()
{
    if (current == nullptr) throw MachineHalt{1};
    current->program_call();
    return *current;
}

void switch_on(Machine* machine) { current = machine; }

Machine::Machine(const MachineConfig& cfg)
    : Board(cfg.virtual_time ? Clock::Pace::script : Clock::Pace::host,
            {cfg.sound_blaster_port, cfg.lpt2_present, cfg.foreign_tick_handler, cfg.memory_manager}),
      config(cfg), bios(cfg), graphics(cfg.ega_display, cfg.graphics_fails), keyboard(clock, bios),
      mouse(clock, cfg, keyboard.activity()), dos(cfg, clock, bios), kept(cfg.keep_dir)
{
    keyboard.on_wait([this] { take_end_request(); });
    ticks.set_on_tick([this] { bios.tick(); });
    // While nothing changes on the screen and no program handler holds
    // the timer, a mouse poll on a real pace waits for input in one sleep.
    mouse.set_rest_check([this] { return !clock.scripted() && !moving_ && picture_hook_ && !program_handler(); });
    bios.set_peek_hook([this](uint16_t segment, uint16_t offset) -> uint8_t {
        uint8_t value = 0;
        return interrupts.peek(segment, offset, value) ? value : 0;
    });
    dos.console.set_screen_hook([this](const std::string& text) {
        if (graphics.graphics_on()) graphics.console_write(text);
    });
}

Machine::~Machine()
{
    switch_off();
    stop_sound();
}

// Input may lead to sound: a resting sound card is started at once.
void Machine::host_input()
{
    if (CardPace* pace = card_pace_for_input_.load(std::memory_order_acquire)) pace->input();
}
void Machine::host_mouse_motion(int x, int y)
{
    host_input();
    mouse.host_motion(x, y);
}
void Machine::host_mouse_buttons(int buttons)
{
    host_input();
    mouse.host_buttons(buttons);
}
void Machine::host_key(int ascii, int scan)
{
    host_input();
    keyboard.host_key(ascii, scan);
}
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
bool Machine::screen_changes(uint8_t* copy, Graphics::Span* rows) { return graphics.take_changes(copy, rows); }

void Machine::start_sound(bool use_sound_card)
{
    stop_sound();
    if (!use_sound_card) return;
    ring_ = std::make_unique<AudioRing>();
    sound.attach(ring_.get());
    std::string error;
    sound_card_ = open_host_card(*ring_, error);
    if (sound_card_) {
        card_pace_ =
            std::make_unique<CardPace>(*ring_, sound, sound_card_->to_file() ? CardPace::kFileLead : CardPace::kLead,
                                       sound_card_->to_file() ? nullptr : sound_card_.get());
        clock.use_pace(card_pace_.get());
        card_pace_for_input_.store(card_pace_.get(), std::memory_order_release);
        return;
    }
    std::fprintf(stderr, "zeb: %s; playing silently\n", safe_text(error).c_str());
    sound.attach(nullptr);
    ring_.reset();
}

void Machine::stop_sound()
{
    card_pace_for_input_.store(nullptr, std::memory_order_release);
    if (sound_card_) {
        sound_card_->close();
        sound_card_.reset();
        clock.pace_by_host();
        sound.attach(nullptr);
    }
    card_pace_.reset();
    ring_.reset();
}

std::string Machine::card_name() const { return sound_card_ ? sound_card_->name() : "-"; }

std::string Machine::card_priority() const { return sound_card_ ? sound_card_->thread_priority() : "-"; }

void Machine::switch_off() { clock.power_off(); }

void Machine::request_end(desktop::End why)
{
    ends.request(why);
    clock.wake();
}

void Machine::take_end_request()
{
    if (!ends.pending() || interrupts.in_interrupt()) return;
    desktop::End why;
    if (!ends.take(why)) return;
    struct Done {
        EndRequests& ends;
        desktop::End why;
        ~Done() { ends.done(why); }
    } done{ends, why};
    const desktop::EndHandler handler = ends.handler();
    if (handler == nullptr) throw MachineHalt{1};
    // The routine runs over whatever the interrupted code had going: its
    // drawing state, the mouse's ranges and position and its waiting keys
    // are put back when the program goes on. (When it ends, nothing is.)
    const Graphics::DrawingState drawing = graphics.drawing_state();
    const Mouse::DriverState driver = mouse.driver_state();
    const Keyboard::Waiting keys = keyboard.set_aside();
    graphics.drawing_defaults();
    const bool end = handler(why);
    if (end || why == desktop::End::signal) throw MachineHalt{1};
    graphics.set_drawing_state(drawing);
    mouse.set_driver_state(driver);
    keyboard.put_back(keys);
}

void Machine::remove_unfinished_files()
{
    dos.files.remove_unfinished();
    kept.remove_unfinished();
}

bool Machine::program_handler() const { return interrupts.program_holds(0x1C); }

void Machine::on_picture_change(std::function<void()> hook) { picture_hook_ = std::move(hook); }

uint64_t Machine::picture_taken()
{
    picture_reported_.store(false, std::memory_order_seq_cst);
    return graphics.version_drawn() + mouse.cursor_changes_made();
}

uint64_t Machine::picture_changes() const { return graphics.version() + mouse.cursor_changes(); }

void Machine::set_title(const std::string& title)
{
    {
        std::lock_guard<std::mutex> lock(title_mutex_);
        title_ = title;
    }
    if (title_hook_) title_hook_();
}

std::string Machine::title() const
{
    std::lock_guard<std::mutex> lock(title_mutex_);
    return title_;
}

void Machine::on_title_change(std::function<void()> hook) { title_hook_ = std::move(hook); }

void Machine::check_picture()
{
    const uint64_t picture = graphics.version(), cursor = mouse.cursor_changes();
    if (picture == picture_seen_ && cursor == cursor_seen_) {
        // A picture at rest for a while: the long batches again.
        if (moving_ && clock.cycles() - moved_at_ > kStillAfter) {
            moving_ = false;
            clock.limit_batch(0);
        }
        return;
    }
    picture_seen_ = picture;
    cursor_seen_ = cursor;
    moved_at_ = clock.cycles();
    // A moving picture is shown frame by frame (two frames while sound
    // plays), not in jumps of a batch.
    moving_ = true;
    clock.limit_batch(program_handler() ? kPlayFrameBatch : kFrameBatch);
    if (!picture_reported_.load(std::memory_order_acquire) &&
        !picture_reported_.exchange(true, std::memory_order_acq_rel))
        picture_hook_();
}

void Machine::program_call()
{
    if (interrupts.in_interrupt()) return;
    if (picture_hook_) check_picture();
    ++program_calls;
    if (program_handler()) {
        if (++calls_since_tick_ < kCallsBetweenTicks) return;
        calls_since_tick_ = 0;
        sync();
    } else if (program_calls % kCallsBetweenCatchUps == 0) {
        sync();
    }
}

void Machine::sync(bool may_wait)
{
    clock.check_power();
    const bool script = clock.scripted();
    if (program_handler()) {
        if (!may_wait || !interrupts.enabled()) return;
        // On the old machine the program ran between every two ticks: a
        // handler that ends playback is seen, and removed, before the next.
        uint64_t want = std::max(ticks.next_due(), clock.cycles()) + 1;
        if (!clock.within_horizon(want)) {
            clock.catch_up(want);
            clock.wait_horizon(script ? want : std::max(want, clock.cycles() + clock.batch()));
            sound.warm();   // a batch of ticks and their steps follows
        }
        // The sound is rendered as the timeline catches up (before any
        // wait), not at every tick.
        ticks.run_until(want, 1);
        return;
    }
    if (script) {
        ticks.run_until(clock.cycles());   // only ticks held while interrupts were off
        sound.render_to(clock.cycles());
    } else {
        clock.catch_up(~0ull);
    }
}

unsigned long Machine::idle_polls() { return keyboard.activity().idle_polls(); }
