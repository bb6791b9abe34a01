// The editor as it idles and as it follows the mouse, on the scripted host.
//   idle machine second: host CPU time per second of machine time in the
//     main loop with no input
//   mouse to screen: from a mouse movement to the pointer drawn anew
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "machine/machine_impl.h"
#include "startup/zeb_main.h"

namespace fs = std::filesystem;

namespace {

double cpu_seconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct RunningEditor {
    RunningEditor()
    {
        std::string tmpl = (fs::temp_directory_path() / "zeb-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        reset_state();
        host = std::make_unique<ScriptHost>(test_config(dir));
        host->start(zeb_main);
        if (!host->wait_idle(30)) throw std::runtime_error("the editor did not come to rest");
        host->click(320, 240);   // past the title screen
        if (!host->wait_idle(30)) throw std::runtime_error("the editor did not come to rest");
    }
    ~RunningEditor()
    {
        host.reset();
        fs::remove_all(dir);
    }
    std::string dir;
    std::unique_ptr<ScriptHost> host;
};

// What the idle main menu costs the host per second of machine time, its
// polls and the machine's ticks alone: the scripted host runs the time at
// once, without waking anyone between (the real window's rest, wakeups
// included, is measured by scripts/rest-check.sh).
void BM_IdleMachineSecond(benchmark::State& state)
{
    RunningEditor editor;
    const double seconds = 10;
    double per_second_us = 0;
    for (auto _ : state) {
        double c0 = cpu_seconds();
        editor.host->wait(seconds);
        per_second_us = 1e6 * (cpu_seconds() - c0) / seconds;
    }
    state.counters["host_us_per_machine_second"] = per_second_us;
    state.counters["idle_polls"] = static_cast<double>(editor.host->machine().idle_polls());
}
BENCHMARK(BM_IdleMachineSecond)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MouseToScreen(benchmark::State& state)
{
    RunningEditor editor;
    Machine& m = editor.host->machine();
    double worst = 0, total = 0;
    int moves = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            int x = 200 + (i % 2) * 40, y = 300 + (i % 7);
            uint64_t v = m.screen_version();
            auto t0 = std::chrono::steady_clock::now();
            editor.host->move(x, y);
            while (m.screen_version() == v) std::this_thread::yield();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
            total += ms;
            ++moves;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    state.counters["mean_ms"] = total / moves;
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_MouseToScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

}   // namespace
