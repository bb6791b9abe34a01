// The machine itself: every device and service, owned by one Machine and
// wired together here. Only the machine layer includes this file; the
// program sees machine.h.
//
// Threads, and what each owns:
//   zeb:cpu     the program thread, the machine's CPU: the program and its
//               state, the present (Clock), every device (ports, timer,
//               interrupts, Sound Blaster, the sound stream), the ticks
//               and the producer's side of the audio ring. Its devices
//               take no locks: no other thread touches them while it runs.
//   zeb:window  the SDL window (host/sdl_host.cpp): host events into the
//               mouse and keyboard (their mutexes, then Clock::wake()),
//               the picture out of Graphics (its mutex, at present time),
//               the title (title_mutex_).
//   zeb:card    the sound card's callback (card/pulse_card.cpp, card/sdl_audio.cpp): drains the
//               audio ring, atomics only; never waits on the program.
//   a test      with the scripted host: input as the window gives it; it
//               reads and changes the program's state and the devices only
//               while the program is parked (handed over through the
//               clock's mutex), and owns the tick capture
//               (host/tick_capture.h).
// Other threads are SDL's and the sound server library's own.
//
// Time advances at machine calls: every call the program makes through
// machine.h goes through machine_call(), and every kCallsBetweenTicks-th
// one (kCallsBetweenCatchUps-th while the program's handler does not hold
// vector 1Ch) catches the timeline up (sync()), so any machine call, a drawing
// call too, may run due ticks and the program's 1Ch handler before it
// returns. the_machine() is the plain accessor for hosts and tests.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "machine/bios/bios_data.h"
#include "machine/clock.h"
#include "machine/desktop/end_requests.h"
#include "machine/desktop/kept_files.h"
#include "machine/devices/audio_ring.h"
#include "machine/devices/board.h"
#include "machine/dos/dos_services.h"
#include "machine/graphics/graphics.h"
#include "machine/input/keyboard.h"
#include "machine/input/mouse.h"
#include "machine/machine_config.h"

class CardPace;
class HostCard;

// The board's devices (Board: clock, ports, interrupts, timer, port61,
// lpt1, lpt2, sound_blaster, sound, ticks) are the machine's own members.
class Machine : public Board {
public:
    explicit Machine(const MachineConfig& config);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    MachineConfig config;
    BiosData bios;
    Graphics graphics;
    Keyboard keyboard;
    Mouse mouse;
    DosServices dos;
    EndRequests ends;
    KeptFiles kept;

    // What a host does with the machine, whatever its devices are.
    void host_mouse_motion(int x, int y);
    void host_mouse_buttons(int buttons);
    void host_key(int ascii, int scan);
    void host_shift(bool left, bool right);
    void on_mouse_warp(std::function<void(int, int)> warp);   // the program placed the pointer
    bool driver_cursor(int& x, int& y);                       // the driver's own cursor, when shown
    uint64_t screen_version() const;
    void screen_snapshot(uint8_t* out) const;   // 640 x 480 palette indices
    // For the window's copy of the screen: what was drawn since its last
    // call (Graphics::take_changes); true while graphics are on.
    bool screen_changes(uint8_t* copy, Graphics::Span* rows);
    // Called on the program thread at its next machine call after the
    // picture or the driver's cursor changed (once for any number of
    // changes until picture_taken()): the window need not look for changes.
    void on_picture_change(std::function<void()> hook);
    // The host has looked: the next change is reported. Returns
    // picture_changes() as it stands then, read under the locks the changes
    // are made under, so that a change it does not count is reported.
    uint64_t picture_taken();
    // Rises with every change of the picture or of the driver's cursor (any
    // thread; a plain look, for a host that looks again by itself).
    uint64_t picture_changes() const;
    // The window's title as the program last set it (empty: never set).
    // The hook is called on the program thread after each change.
    void set_title(const std::string& title);
    std::string title() const;
    void on_title_change(std::function<void()> hook);
    // The pace of the timeline: the sound card's (its ring filled from the
    // timeline), or the host clock when there is none or none is wanted.
    // Called by the host before the program runs, and after it ended.
    void start_sound(bool use_sound_card);
    void stop_sound();
    AudioRing* sound_ring() { return ring_.get(); }
    CardPace* card_pace() { return card_pace_.get(); }
    std::string card_priority() const;   // what the system granted the card's threads
    std::string card_name() const;       // which card plays ("-": none)
    void switch_off();                   // ends every wait of the program thread
    // Any thread: the desktop asks the program to end (see desktop::on_end);
    // a program asleep in a wait wakes to take it.
    void request_end(desktop::End why);
    // At the program's polls: hands a request to the program's routine,
    // with the devices set aside around it; ends the program (MachineHalt)
    // when there is none or it says so, or for a signal.
    void take_end_request();
    // Any thread, the host's forced end: removes the temporary files of
    // saves and keeps under way.
    void remove_unfinished_files();
    // Consecutive polls (mouse reads, key tests) with nothing changed since
    // the last input; 0 right after any input.
    unsigned long idle_polls();

    // Machine calls the program has made (not those of interrupt handlers);
    // program thread only.
    uint64_t program_calls = 0;
    // The program's share of the machine between two ticks while its
    // handler holds vector 1Ch, in machine calls: more than the play loop
    // needs to see the end of the sample and stop the ticks (from a tick
    // to the disable() before it takes its handler off, the rest of a pass
    // of the loop and the way out make at most nine). No time passes in
    // them: more would change nothing on the timeline, only cost the host
    // (each pass draws and erases the play marker). Ten, like the 16 and
    // 32 before it (10, 16 and 32 leave 4, 4 and 2 over six), lets a tick
    // find the loop's pass of six calls at the same three points in turn,
    // and the play marker shows in a third of them as it did.
    static constexpr uint64_t kCallsBetweenTicks = 10;
    // Otherwise the machine catches up at every kCallsBetweenCatchUps-th
    // call: on a real pace each catch-up runs the timeline to the horizon,
    // time a waiting program no longer has.
    static constexpr uint64_t kCallsBetweenCatchUps = 32;
    // While the picture changes (and a window shows it), batches are at
    // most one display frame, so that it moves smoothly (a program that
    // draws and waits in small steps, as the title screen does, takes a
    // step a batch); while the program's handler plays sound, two frames
    // (the play marker moves 30 times a second, as a player's does: a
    // batch a frame woke the program thread 60 times a second for it).
    // kStillAfter after its last change, the pace's own batch again.
    static constexpr uint64_t kFrameBatch = Clock::kHz / 60;
    static constexpr uint64_t kPlayFrameBatch = Clock::kHz / 30;
    static constexpr uint64_t kStillAfter = Clock::kHz / 2;

    // At each machine call of the program (machine_call()): every
    // kCallsBetweenTicks calls while a program handler holds vector 1Ch,
    // else every kCallsBetweenCatchUps, the machine catches up with its
    // timeline.
    void program_call();
    // Catches up now: the ticks that are due (at most one while a program
    // handler holds vector 1Ch, so that the program runs between any two
    // of them, waiting for it when it is not yet due); on a real pace the
    // present follows the host. `may_wait` false: never waits.
    void sync(bool may_wait = true);

private:
    bool program_handler() const;
    void check_picture();
    void host_input();
    std::atomic<CardPace*> card_pace_for_input_{nullptr};
    uint64_t calls_since_tick_ = 0;   // counted while a program handler holds vector 1Ch
    bool moving_ = false;
    uint64_t moved_at_ = 0;
    std::function<void()> picture_hook_;
    std::function<void()> title_hook_;
    mutable std::mutex title_mutex_;
    std::string title_;
    std::atomic<bool> picture_reported_{false};
    uint64_t picture_seen_ = ~0ull, cursor_seen_ = ~0ull;
    std::unique_ptr<AudioRing> ring_;
    std::unique_ptr<HostCard> sound_card_;
    std::unique_ptr<CardPace> card_pace_;
};

// The machine that is switched on. Set by a host (machine/host/) for the
// program's whole run. A plain accessor: no time passes.
Machine& the_machine();
void switch_on(Machine* machine);
// The machine for one call of the program (api_*.cpp): the call is
// counted, and every Machine::kCallsBetweenTicks-th one (or
// kCallsBetweenCatchUps-th) catches the timeline up, running the ticks due
// (the 1Ch handler among them).
// Throws MachineHalt with no machine switched on.
Machine& machine_call();
