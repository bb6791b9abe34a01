/*
 * Drives a machine in virtual time from the test's thread while the program runs on a
 * ProgramRunner's thread. Waiting goes through run_to, which raises the clock's limit and returns
 * once the program is parked there or has ended. Input goes straight to the machine and takes
 * effect as the program is next let run, so click and type settle after what they send. Sound is
 * read from a TickCapture attached to the machine's devices, with the program parked first.
 */
#include "machine/host/script/script_host.h"

#include <stdexcept>

#include "machine/host/script/png_writer.h"
#include "machine/halt.h"
#include "machine/host/runner/program_runner.h"
#include "machine/machine_impl.h"

namespace {
// Host seconds one step of machine time may take before a test gives up
// on the program (one stuck in a loop that never waits).
constexpr double kHostLimit = 120.0;
constexpr uint64_t kIdleStep = Clock::kHz / 1000;   // 1 ms
}   // namespace

MachineConfig test_config(const std::string& start_dir)
{
    MachineConfig config;
    config.start_dir = start_dir;
    config.virtual_time = true;
    return config;
}

struct ScriptHost::Impl {
    // The comma expression sets virtual time before the machine is built from config, whatever the
    // caller chose; run_to depends on it. The capture refers to the machine's devices, so it is
    // declared after the machine and destroyed before it.
    explicit Impl(MachineConfig config)
        : machine((config.virtual_time = true, config)),
          capture(machine.ticks, machine.sound, machine.lpt1, machine.lpt2, machine.sound_blaster)
    {
    }
    Machine machine;
    TickCapture capture;
    ProgramRunner cpu;
    bool started = false;   // a program was started (it may have ended since)
    int buttons = 0;
};

ScriptHost::ScriptHost(const MachineConfig& config) : impl_(std::make_unique<Impl>(config))
{
    switch_on(&impl_->machine);
}

ScriptHost::~ScriptHost()
{
    // The order matters: the switch-off stops a running program, without which the join could wait
    // forever. The machine stops being the current one only when no program thread is left to use
    // it.
    impl_->machine.switch_off();
    impl_->cpu.join();
    impl_->machine.stop_sound();
    switch_on(nullptr);
}

Machine& ScriptHost::machine() { return impl_->machine; }

void ScriptHost::start(void (*program)())
{
    impl_->started = true;
    // The end of the program is no event of the clock, so a run_to waiting in wait_parked has to
    // be woken to test its condition again. ProgramRunner lowers running() before this call, so
    // the test then succeeds.
    impl_->cpu.start(program, [this](int) { impl_->machine.clock.notify_observers(); });
}

// Takes an absolute moment in cycles, not a span. The result is false only when wait_parked gives
// up; a program that has ended counts as success.
bool ScriptHost::run_to(uint64_t cycles)
{
    Clock& clock = impl_->machine.clock;
    clock.allow_until(cycles);
    if (!impl_->started) {
        // No program: the test's thread is the machine's CPU.
        try {
            clock.catch_up(cycles);
        } catch (const MachineHalt&) {
        }
        return true;
    }
    // A program that has ended moves the time no further: the timeline
    // stands where it stopped.
    if (!impl_->cpu.running()) return true;
    return clock.wait_parked([this] { return !impl_->cpu.running(); }, kHostLimit);
}

void ScriptHost::move(int x, int y) { impl_->machine.host_mouse_motion(x, y); }

void ScriptHost::press(int buttons)
{
    // Held buttons add up, since the machine is told the whole state: press(1) then press(2)
    // reports 3, and release(1) after that reports 2.
    impl_->buttons |= buttons;
    impl_->machine.host_mouse_buttons(impl_->buttons);
}

void ScriptHost::release(int buttons)
{
    impl_->buttons &= ~buttons;
    impl_->machine.host_mouse_buttons(impl_->buttons);
}

void ScriptHost::settle(const char* what)
{
    // A program that ended in response to the input is no failure, though wait_idle returns false
    // for it.
    if (!wait_idle() && !exited()) throw std::runtime_error(std::string("the program did not settle after ") + what);
}

void ScriptHost::click(int x, int y, int buttons)
{
    // A quick click: the driver reports a press and release that both fall
    // between two reads, so the button is never held long enough to repeat.
    move(x, y);
    settle("a move");
    press(buttons);
    release(buttons);
    settle("a click");
}

void ScriptHost::key(int ascii, int scan) { impl_->machine.host_key(ascii, scan); }

void ScriptHost::type(const std::string& text)
{
    for (char c : text) {
        // Without the cast, a character above 127 would become a negative key code where char is
        // signed.
        key(static_cast<unsigned char>(c), 0);
        settle("a key");
    }
}

void ScriptHost::set_shift(bool left, bool right) { impl_->machine.host_shift(left, right); }

void ScriptHost::request_end(desktop::End why) { impl_->machine.request_end(why); }

bool ScriptHost::wait_idle(double timeout_seconds)
{
    Clock& clock = impl_->machine.clock;
    // The limit is in machine time, so a slow host cannot make the wait run out sooner.
    const uint64_t limit = clock.allowed() + Clock::cycles_for(timeout_seconds);
    uint64_t version = impl_->machine.screen_version();
    while (clock.allowed() < limit) {
        if (!impl_->cpu.running()) return false;
        if (!run_to(clock.allowed() + kIdleStep)) return false;
        if (!impl_->cpu.running()) return false;
        uint64_t v = impl_->machine.screen_version();
        // A step in which the screen changed cannot end the wait, even if the program has polled
        // idly; the next step is compared with the new picture.
        if (v != version) {
            version = v;
            continue;
        }
        if (impl_->machine.idle_polls() >= 3) return true;
    }
    return false;
}

bool ScriptHost::wait_exit(double timeout_seconds)
{
    Clock& clock = impl_->machine.clock;
    // The whole timeout is allowed in one step, as run_to also returns when the program ends
    // before it. With no program started, this is skipped and the result is true.
    if (impl_->cpu.running()) run_to(clock.allowed() + Clock::cycles_for(timeout_seconds));
    if (impl_->cpu.running()) return false;
    impl_->cpu.join();
    return true;
}

void ScriptHost::wait(double seconds)
{
    Clock& clock = impl_->machine.clock;
    run_to(clock.allowed() + Clock::cycles_for(seconds));
}

void ScriptHost::hold(const std::function<void()>& fn)
{
    // Allowing the moment already allowed adds no machine time; it only waits until the program
    // has used up what it was given and is parked.
    if (impl_->cpu.running()) run_to(impl_->machine.clock.allowed());
    fn();
}

double ScriptHost::now() { return impl_->machine.clock.now(); }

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

std::string ScriptHost::output() { return impl_->machine.dos.console.captured(); }

std::string ScriptHost::terminal_output() { return impl_->machine.dos.console.terminal(); }

// The status tells a program that has ended from one never started: running() is false for both,
// but only the latter still has -1.
bool ScriptHost::exited() { return !impl_->cpu.running() && impl_->cpu.status() != -1; }

int ScriptHost::exit_status() { return impl_->cpu.status(); }

std::vector<TickLevels> ScriptHost::audio()
{
    std::vector<TickLevels> out;
    // An empty hold parks the program, so the tick callback is not adding to the list while it is
    // copied.
    hold([] {});
    for (const auto& l : impl_->capture.ticks()) out.push_back({l.left, l.right});
    return out;
}

void ScriptHost::clear_audio()
{
    hold([] {});
    impl_->capture.clear();
}

void ScriptHost::record_sound_changes(bool on)
{
    hold([] {});
    impl_->capture.record_changes(on);
}

std::vector<TickCapture::Change> ScriptHost::sound_changes()
{
    hold([] {});
    return impl_->capture.changes();
}
