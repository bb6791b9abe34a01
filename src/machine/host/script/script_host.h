// A scripted host for tests: the program runs on its own thread exactly as
// it runs for a user, while the test moves and clicks the mouse, types,
// lets machine time pass and then reads what came out.
//
// Time is virtual: machine time passes only when the test lets it (wait,
// wait_idle, wait_exit), exactly and at once, however fast or loaded the
// host is. The program runs until it needs time beyond what was let pass,
// and is then parked; the waits return once it is parked (or has ended),
// so what the test reads afterwards is the program's state at that moment.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/host/script/tick_capture.h"
#include "machine/machine.h"
#include "machine/machine_config.h"

class Machine;

// Levels that went out on one timer tick, per channel (128 is silence).
struct TickLevels {
    uint8_t left;
    uint8_t right;
};

// A machine for tests: virtual time, a start directory of the test's choosing.
MachineConfig test_config(const std::string& start_dir = "");

class ScriptHost {
public:
    explicit ScriptHost(const MachineConfig& config = test_config());
    ~ScriptHost();   // switches the machine off; a running program is stopped
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    Machine& machine();

    // Runs `program` on the program thread (it normally ends through dos::exit).
    void start(void (*program)());

    // Input, as a user gives it.
    void move(int x, int y);
    void press(int buttons = 1);   // bit 0 left, bit 1 right
    void release(int buttons = 3);
    // Move, let the program settle, press and release at once, let it
    // settle. Throws std::runtime_error when the program neither comes to
    // rest nor ends (within wait_idle's default time).
    void click(int x, int y, int buttons = 1);
    void key(int ascii, int scan = 0);
    void type(const std::string& text);   // key by key, settling after each (throws like click)
    void set_shift(bool left, bool right = false);
    // The desktop asks the program to end, as the window's close button
    // or a signal does in the SDL host; the program meets it at its next poll.
    void request_end(desktop::End why);

    // Lets machine time pass, 1 ms at a time, until the program polls its
    // input with nothing changing and the screen stays as it is (true), or
    // the program ended, or `timeout_seconds` of machine time passed (false).
    [[nodiscard]] bool wait_idle(double timeout_seconds = 20.0);
    // Lets up to `timeout_seconds` of machine time pass until the program ends.
    [[nodiscard]] bool wait_exit(double timeout_seconds = 60.0);
    // Lets exactly `seconds` of machine time pass.
    void wait(double seconds);
    // Runs `fn` on the test's thread while the program is parked at a
    // machine call, so that it may read or change program state.
    void hold(const std::function<void()>& fn);
    double now();   // machine seconds since power-on

    // Output.
    uint8_t pixel(int x, int y);
    std::vector<uint8_t> screen();   // 640 x 480 palette indices
    bool save_png(const std::string& path);
    std::string output();            // console text so far, as the program wrote it
    std::string terminal_output();   // what standard output got of it so far
    bool exited();
    int exit_status();                 // -1 while running
    std::vector<TickLevels> audio();   // every tick since start or clear_audio()
    void clear_audio();
    // Every level change that reached the sound, with its moment, from
    // the call on (clear_audio() clears them too).
    void record_sound_changes(bool on = true);
    std::vector<TickCapture::Change> sound_changes();

private:
    struct Impl;
    bool run_to(uint64_t cycles);
    void settle(const char* what);
    std::unique_ptr<Impl> impl_;
};
