// A scripted host for tests: the program runs on its own thread exactly as
// it runs for a user, while the test moves and clicks the mouse, types,
// waits until the program is idle and then reads what came out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/machine_config.h"

class Machine;

// Levels that went out on one timer tick, per channel (128 is silence).
struct TickLevels {
    uint8_t left;
    uint8_t right;
};

// A machine for tests: fast time, a start directory of the test's choosing.
MachineConfig test_config(const std::string& start_dir = "", double time_scale = 20.0);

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
    void press(int buttons = 1);      // bit 0 left, bit 1 right
    void release(int buttons = 3);
    void click(int x, int y, int buttons = 1);   // move, wait idle, press and release at once, wait idle
    void key(int ascii, int scan = 0);
    void type(const std::string& text);
    void set_shift(bool left, bool right = false);

    // Waits until the program polls with nothing changing (true), or the
    // program ended, or the time ran out (false).
    bool wait_idle(double timeout_seconds = 20.0);
    bool wait_exit(double timeout_seconds = 60.0);
    // Lets `seconds` of machine time pass.
    void wait(double seconds);

    // Output.
    uint8_t pixel(int x, int y);
    std::vector<uint8_t> screen();                 // 640 x 480 palette indices
    bool save_png(const std::string& path);
    std::string output();                          // standard output so far
    bool exited();
    int exit_status();                             // -1 while running
    std::vector<TickLevels> audio();               // every tick since start or clear_audio()
    void clear_audio();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
