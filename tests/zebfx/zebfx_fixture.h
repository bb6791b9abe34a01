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

#include "../support/bytes.h"
#include "../support/child_program.h"
#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"

namespace fs = std::filesystem;

using ZebfxRun = ProgramRun;

// zebfx with `args` in `dir`, standard input from the file `input` ("" for
// /dev/null), or from the open file `input_fd` when it is given (its
// position then tells how far zebfx read).
inline ZebfxRun run_zebfx(const fs::path& dir, const std::vector<std::string>& args, const fs::path& input = "",
                          int input_fd = -1)
{
    return run_program(ZEB_BUILD_DIR "/zebfx", dir, args, input, {}, input_fd);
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
    ZebfxRun zebfx(const std::vector<std::string>& args, const fs::path& input = "", int input_fd = -1)
    {
        return run_zebfx(dir, args, input, input_fd);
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
