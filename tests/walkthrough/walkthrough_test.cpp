// The walk of tests/fixtures/walkthrough_steps.txt on the scripted host:
// load a WAV file, Echo, "UNDO", Echo again, play, save as WAV, quit. It
// checks what came out (the saved file against the effect functions, the
// sound that went out, the exit) and leaves its pictures for the run in the
// real window (walkthrough.py), which follows the same steps.
//
// Run alone it makes its own sample. Run by walkthrough.py it is given
//   ZEB_WALK_DIR   the start and sample directory (zeb.cfg and Tone.wav in it)
//   ZEB_WALK_OUT   where the pictures (NAME.png, NAME.idx: 640 x 480 palette
//                  indices), the saved file, the expected sample bytes and
//                  the standard output go
// and, when Tone.wav is a sound file that loading decodes and converts,
//   ZEB_WALK_REFERENCE  sox's conversion of it to 8-bit mono at the
//                  playback rate, which the loaded sample must follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/editor_rig.h"
#include "core/state/state.h"
#include "effects/math/effect.h"
#include "effects/math/sample_effects.h"
#include "machine/host/script/script_host.h"

namespace fs = std::filesystem;

namespace {

struct Step {
    std::string kind;
    int x = 0, y = 0;
    std::string text;
};

std::vector<Step> read_steps(const fs::path& path)
{
    std::vector<Step> steps;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Step s;
        if (!(words >> s.kind)) continue;
        if (s.kind == "click" || s.kind == "quit")
            words >> s.x >> s.y;
        else
            words >> s.text;
        steps.push_back(s);
    }
    return steps;
}

std::vector<uint8_t> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// A 44-byte header and half a second of a 440 Hz tone, 8-bit unsigned.
std::vector<uint8_t> tone_wav()
{
    const uint32_t n = 6000;
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                              ' ', 16,  0,   0,   0, 1, 0,   1,   0,   0xE0, 0x2E, 0,   0,   0xE0, 0x2E,
                              0,   0,   1,   0,   8, 0, 'd', 'a', 't', 'a',  0,    0,   0,   0};
    const uint32_t riff = n + 36;
    for (int i = 0; i < 4; ++i) {
        b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
        b[40 + i] = static_cast<uint8_t>(n >> (8 * i));
    }
    for (uint32_t i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(128 + std::lround(63 * std::sin(2 * std::numbers::pi * 440 * i / 12000.0))));
    return b;
}

}   // namespace

TEST(Walkthrough, LoadEchoUndoEchoPlaySaveQuit)
{
    const char* given_dir = std::getenv("ZEB_WALK_DIR");
    const char* given_out = std::getenv("ZEB_WALK_OUT");
    fs::path dir, out;
    std::optional<TempTree> tree;   // a walk of its own
    if (given_dir && given_out) {
        dir = given_dir;
        out = given_out;
        fs::create_directories(out);
    } else {
        tree.emplace("zeb-walk");
        dir = tree->dir("start");
        out = tree->dir("out");
        write_file(dir / "Tone.wav", tone_wav());
        // The start directory as the sample directory, and WAV files.
        rig::write_config(dir, {.dir = dos_paths::dos_dir(dir), .extension = "WAV"});
    }
    const std::vector<Step> steps = read_steps(fs::path(ZEB_FIXTURES) / "walkthrough_steps.txt");
    ASSERT_FALSE(steps.empty());

    // What loading takes: the bytes after the header, all but the file's
    // last; or, from a file that is decoded, what the program holds then.
    const std::vector<uint8_t> file = read_file(dir / "Tone.wav");
    ASSERT_GT(file.size(), 45u);
    const char* reference = std::getenv("ZEB_WALK_REFERENCE");
    std::vector<uint8_t> loaded;
    if (reference == nullptr) loaded.assign(file.begin() + 44, file.end() - 1);

    std::unique_ptr<ScriptHost> running;
    ASSERT_NO_FATAL_FAILURE(rig::start_editor(running, test_config(dir.string())));
    ScriptHost& host = *running;   // the title screen: the steps click past it

    std::map<std::string, unsigned> length_at;
    std::vector<TickLevels> played;
    for (const Step& s : steps) {
        ASSERT_FALSE(host.exited()) << "ended before " << s.kind << " " << s.text;
        if (s.kind == "shot") {
            ASSERT_TRUE(host.wait_idle());
            ASSERT_TRUE(host.save_png((out / (s.text + ".png")).string()));
            write_file(out / (s.text + ".idx"), host.screen());
            length_at[s.text] = length;
            if (s.text == "loaded" && reference != nullptr)
                host.hold([&] { loaded.assign(smp_wave, smp_wave + length); });
        } else if (s.kind == "click") {
            host.clear_audio();
            host.click(s.x, s.y);
        } else if (s.kind == "type") {
            host.type(s.text);
        } else if (s.kind == "key") {
            ASSERT_EQ(s.text, "Return");
            host.key(13);
        } else if (s.kind == "play") {
            ASSERT_TRUE(host.wait_idle());
            played = host.audio();
        } else if (s.kind == "quit") {
            host.click(s.x, s.y);
            ASSERT_TRUE(host.wait_exit());
        } else {
            FAIL() << "unknown step " << s.kind;
        }
    }
    EXPECT_EQ(host.exit_status(), 1);
    const std::string said = host.output();
    // What the real window's editor prints: the terminal's copy of the console text.
    std::ofstream(out / "stdout.txt", std::ios::binary) << host.terminal_output();
    EXPECT_NE(said.find("Goodbye."), std::string::npos) << said;

    if (reference != nullptr) {
        // Within one step of sox's conversion nearly everywhere.
        const std::vector<uint8_t> sox = read_file(reference);
        ASSERT_FALSE(sox.empty()) << reference;
        EXPECT_NEAR(double(loaded.size()), double(sox.size()), 1.0);
        std::size_t close = 0;
        for (std::size_t i = 0; i < std::min(loaded.size(), sox.size()); ++i)
            close += std::abs(int(loaded[i]) - int(sox[i])) <= 1;
        EXPECT_GE(double(close), 0.99 * double(sox.size()));
    }

    // The sample as the effect functions make it: Echo on the loaded bytes
    // (the first Echo was undone), with the dialog's value left as it was.
    std::vector<uint8_t> expected(65535, 0);
    std::copy(loaded.begin(), loaded.end(), expected.begin());
    const unsigned delay = echo_delay(*effect_named("echo")->value, play_speed);
    const unsigned n =
        echo_samples(expected.data(), loaded.data(), static_cast<unsigned>(loaded.size()), delay, nullptr);
    ASSERT_EQ(n, loaded.size() + delay);
    expected.resize(n);
    write_file(out / "expected.raw", expected);

    EXPECT_EQ(length_at["loaded"], loaded.size());
    EXPECT_EQ(length_at["echo"], n);
    EXPECT_EQ(length_at["undo"], loaded.size());
    EXPECT_EQ(length_at["echo_again"], n);

    // The Sound Blaster put out every byte of the sample, one per tick, on both speakers.
    std::vector<uint8_t> left, right;
    for (const TickLevels& t : played) {
        left.push_back(t.left);
        right.push_back(t.right);
    }
    EXPECT_EQ(left, right);
    EXPECT_NE(std::search(left.begin(), left.end(), expected.begin(), expected.end()), left.end())
        << "the sample is not in the " << left.size() << " ticks captured";

    // The saved file: 44-byte header for 8-bit unsigned mono at 12,000 a second, then the sample.
    const fs::path saved = dir / "echo.WAV";
    const std::vector<uint8_t> wav = read_file(saved);
    ASSERT_EQ(wav.size(), 44 + n);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(le32(wav, 4), n + 36);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le16(wav, 20), 1);   // PCM
    EXPECT_EQ(le16(wav, 22), 1);   // mono
    EXPECT_EQ(le32(wav, 24), 12000u);
    EXPECT_EQ(le32(wav, 28), 12000u);
    EXPECT_EQ(le16(wav, 32), 1);
    EXPECT_EQ(le16(wav, 34), 8);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(le32(wav, 40), n);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wav.begin() + 44));

    if (given_dir && given_out) {
        // The start directory as it was, for the walk in the real window.
        fs::rename(saved, out / "echo.WAV");
    }
}
