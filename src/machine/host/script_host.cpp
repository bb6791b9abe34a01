/*
 * Runs the program on its own thread against a machine whose time follows the host's clock,
 * scaled, while the test's thread sends input and reads results. The waits sleep and look again:
 * wait_idle watches the screen version and the idle polls, wait_exit the running flag. The
 * program's thread reports its end through two atomics, status and running. The destructor stops
 * the program before the machine goes.
 */
#include "machine/host/script_host.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "machine/graphics/png_writer.h"
#include "machine/halt.h"
#include "machine/machine_impl.h"

MachineConfig test_config(const std::string& start_dir, double time_scale)
{
    MachineConfig config;
    config.start_dir = start_dir;
    config.time_scale = time_scale;
    return config;
}

// Status and running are atomic because the program's thread writes them while the test's thread
// reads them. Buttons holds the state last reported to the machine.
struct ScriptHost::Impl {
    explicit Impl(const MachineConfig& config) : machine(config) {}
    Machine machine;
    std::thread cpu;
    std::atomic<int> status{-1};
    std::atomic<bool> running{false};
    int buttons = 0;
    int x = 0, y = 0;
};

namespace {
void host_sleep(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
}  // namespace

ScriptHost::ScriptHost(const MachineConfig& config) : impl_(std::make_unique<Impl>(config))
{
    switch_on(&impl_->machine);
    impl_->machine.start_sound(false);
}

ScriptHost::~ScriptHost()
{
    // Switching off comes first because it stops a running program; joining before that could wait
    // forever. The machine stays the current one until the thread is gone.
    impl_->machine.switch_off();
    if (impl_->cpu.joinable()) impl_->cpu.join();
    impl_->machine.stop_sound();
    switch_on(nullptr);
}

Machine& ScriptHost::machine() { return impl_->machine; }

void ScriptHost::start(void (*program)())
{
    // Set before the thread exists, so a wait made right after start does not take the program for
    // ended.
    impl_->running = true;
    impl_->cpu = std::thread([this, program] {
        // A program that simply returns ends with status 1; a MachineHalt brings its own.
        int s = 1;
        try {
            program();
        } catch (const MachineHalt& halt) {
            s = halt.status;
        }
        // The status goes first: once running is seen false, exited() and exit_status() must
        // already find the final value.
        impl_->status = s;
        impl_->running = false;
    });
}

void ScriptHost::move(int x, int y)
{
    impl_->x = x;
    impl_->y = y;
    impl_->machine.host_mouse_motion(x, y);
}

void ScriptHost::press(int buttons)
{
    // The machine gets the full button state, so buttons already down stay down: press(1) then
    // press(2) reports 3.
    impl_->buttons |= buttons;
    impl_->machine.host_mouse_buttons(impl_->buttons);
}

void ScriptHost::release(int buttons)
{
    impl_->buttons &= ~buttons;
    impl_->machine.host_mouse_buttons(impl_->buttons);
}

void ScriptHost::click(int x, int y, int buttons)
{
    // A quick click: the driver reports a press and release that both fall
    // between two reads, so the button is never held long enough to repeat.
    move(x, y);
    wait_idle();
    press(buttons);
    release(buttons);
    wait_idle();
}

void ScriptHost::key(int ascii, int scan) { impl_->machine.host_key(ascii, scan); }

void ScriptHost::type(const std::string& text)
{
    for (char c : text) {
        key(static_cast<unsigned char>(c), 0);
        wait_idle();
    }
}

void ScriptHost::set_shift(bool left, bool right) { impl_->machine.host_shift(left, right); }

bool ScriptHost::wait_idle(double timeout_seconds)
{
    // The timeout counts host seconds, whatever the machine's time scale.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
    uint64_t version = impl_->machine.screen_version();
    unsigned stable = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!impl_->running) return false;
        uint64_t v = impl_->machine.screen_version();
        if (v != version) {
            version = v;
            stable = 0;
        } else if (impl_->machine.idle_polls() >= 3) {
            // Needs two looks, with a sleep of 1 ms between them, at which the program has polled
            // idly and the screen has not changed since the first. A change of the screen starts
            // the count again.
            if (++stable >= 2) return true;
        }
        host_sleep(0.001);
    }
    return false;
}

bool ScriptHost::wait_exit(double timeout_seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
    while (impl_->running && std::chrono::steady_clock::now() < deadline) host_sleep(0.002);
    if (impl_->running) return false;
    // The thread has left the program by now, so the join is short. With no program started there
    // is nothing to join and the result is true.
    if (impl_->cpu.joinable()) impl_->cpu.join();
    return true;
}

void ScriptHost::wait(double seconds)
{
    // Turns machine seconds into host seconds: at a scale of 20, wait(1.0) sleeps for 50 ms.
    host_sleep(seconds / impl_->machine.clock.scale());
}

uint8_t ScriptHost::pixel(int x, int y) { return impl_->machine.graphics.pixel(x, y); }

std::vector<uint8_t> ScriptHost::screen()
{
    std::vector<uint8_t> out(640 * 480);
    impl_->machine.screen_snapshot(out.data());
    return out;
}

bool ScriptHost::save_png(const std::string& path)
{
    std::vector<uint8_t> s = screen();
    return write_png(path, s.data(), 640, 480, Graphics::palette);
}

std::string ScriptHost::output() { return impl_->machine.console.captured(); }

// Before start, running is false as well; the status of -1 keeps that from counting as an exit.
bool ScriptHost::exited() { return !impl_->running && impl_->status != -1; }

int ScriptHost::exit_status() { return impl_->status; }

std::vector<TickLevels> ScriptHost::audio()
{
    std::vector<TickLevels> out;
    for (const auto& l : impl_->machine.ticks.capture()) out.push_back({l.left, l.right});
    return out;
}

void ScriptHost::clear_audio() { impl_->machine.ticks.clear_capture(); }
