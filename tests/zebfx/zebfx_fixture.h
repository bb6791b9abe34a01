// zebfx run as a process (the built binary, ZEB_BUILD_DIR/zebfx) in a
// scratch directory of the test's own, and the editor's functions run on
// the scripted host for what needs the machine.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "machine/host/script_host.h"
#include "machine/machine.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct ZebfxRun {
    int status = -1;
    std::string out, err;
};

inline std::string read_fd(int fd)
{
    std::string text;
    char block[4096];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(n));
    return text;
}

// zebfx with `args` in `dir`, standard input from the file `input` ("" for
// /dev/null).
inline ZebfxRun run_zebfx(const fs::path& dir, const std::vector<std::string>& args, const fs::path& input = "")
{
    const std::string program = ZEB_BUILD_DIR "/zebfx";
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    ZebfxRun r;
    r.out = read_fd(out[0]);   // what it writes on standard error fits the pipe
    r.err = read_fd(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline Bytes read_bytes(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

inline void write_bytes(const fs::path& p, const Bytes& b)
{
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A sample to work on: bursts 100 above and below the zero line, 20
// samples every 40, with a ripple and a slow swell, so that every effect
// has something to change.
inline Bytes test_wave(unsigned samples)
{
    Bytes b(samples);
    for (unsigned i = 0; i < samples; ++i) {
        const int burst = ((i / 40) % 2 ? -1 : 1) * ((i % 40) < 20 ? 1 : 0) * static_cast<int>(60 + (i / 97) % 40);
        b[i] = static_cast<uint8_t>(128 + burst + static_cast<int>((i * 7) % 13) - 6);
    }
    return b;
}

class ZebfxTest : public ::testing::Test {
protected:
    ZebfxTest()
    {
        std::string pattern = (fs::temp_directory_path() / "zebfx-test-XXXXXX").string();
        dir = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~ZebfxTest() override
    {
        std::error_code ec;
        if (!dir.empty()) {
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
            fs::remove_all(dir, ec);
        }
    }
    ZebfxRun zebfx(const std::vector<std::string>& args, const fs::path& input = "")
    {
        return run_zebfx(dir, args, input);
    }
    // A raw file that loads as `sample`: loading takes all but a file's last byte.
    void raw_file(const std::string& name, Bytes sample)
    {
        sample.push_back(0x5A);
        write_bytes(dir / name, sample);
    }

    fs::path dir;
};

// Runs `program` as the editor's program on a fresh scripted host and lets
// it run to its end; the program ends with dos::exit.
inline void on_machine(void (*program)())
{
    reset_state();
    ScriptHost host;
    host.start(program);
    ASSERT_TRUE(host.wait_exit(600.0));
}
