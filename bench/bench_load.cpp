// Reading a long sound file as "Load file" and "Mix.." read it: a
// 10-minute 44.1 kHz 16-bit stereo WAV (106 MB), opened and read through
// the machine's DOS layer, decoded and converted to its first 65,530
// samples at the playback rate. The file stays in the host's page cache
// between runs, as it does for a user loading a file twice.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "files/forms/load_rules.h"
#include "files/sample_file.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace fs = std::filesystem;

namespace {
constexpr uint32_t RATE = 44100;
constexpr uint32_t FRAMES = RATE * 600;

void put(std::ofstream& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(v >> (8 * i)));
}

// A sweep on the left, a tone on the right; `trailer` puts a LIST chunk
// after the data, as some tools write their notes.
void write_long_wav(const fs::path& path, bool trailer)
{
    std::ofstream out(path, std::ios::binary);
    const uint32_t data = FRAMES * 4;
    const char list[] = "LIST\x1a\0\0\0INFOICMT\x0e\0\0\0trailing note";
    const uint32_t list_size = trailer ? sizeof list : 0;   // with the name's NUL
    out.write("RIFF", 4);
    put(out, 36 + data + list_size, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, 2, 2);
    put(out, RATE, 4);
    put(out, RATE * 4, 4);
    put(out, 4, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, data, 4);
    std::vector<int16_t> block(2 * RATE);
    for (uint32_t second = 0; second < FRAMES / RATE; ++second) {
        for (uint32_t i = 0; i < RATE; ++i) {
            const double t = double(i) / RATE;
            block[2 * i] = static_cast<int16_t>(20000 * std::sin(2 * std::numbers::pi * (200 + 1500 * t) * t));
            block[2 * i + 1] = static_cast<int16_t>(20000 * std::sin(2 * std::numbers::pi * 440 * t));
        }
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 2));
    }
    if (trailer) out.write(list, sizeof list);
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

struct LongFile {
    fs::path dir;
    std::unique_ptr<Machine> machine;
    LongFile()
    {
        std::string pattern = (fs::temp_directory_path() / "zeb-bench-load-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
        dir = pattern;
        write_long_wav(dir / "long.wav", false);
        write_long_wav(dir / "trailer.wav", true);
        MachineConfig config;
        config.start_dir = dir.string();
        config.sound_blaster_port = 0;
        machine = std::make_unique<Machine>(config);
        switch_on(machine.get());
    }
    ~LongFile()
    {
        switch_on(nullptr);
        machine.reset();
        fs::remove_all(dir);
    }
};

void load_long(benchmark::State& state, const char* name)
{
    static LongFile file;
    for (auto _ : state) {
        const int handle = dos::open(name, dos::O_READ);
        const long size = dos::file_length(handle);
        SampleRead read = read_sample(handle, size, read_rules(ReadRules::load, 0, "WAV"));
        dos::close(handle);
        if (read.outcome != SampleRead::ok || !read.cut || read.samples.size() != LOAD_MAX) {
            state.SkipWithError("the long file did not load as its first 65,530 samples");
            break;
        }
        benchmark::DoNotOptimize(read.samples.data());
    }
    state.SetLabel("10 min, 44.1 kHz, 16-bit stereo WAV to 65,530 samples");
}
}   // namespace

BENCHMARK_CAPTURE(load_long, BM_LoadTenMinuteWav, "long.wav")->Unit(benchmark::kMillisecond);
// The same with a chunk after the data, which is never read.
BENCHMARK_CAPTURE(load_long, BM_LoadTenMinuteWavWithChunkAfterData, "trailer.wav")->Unit(benchmark::kMillisecond);
