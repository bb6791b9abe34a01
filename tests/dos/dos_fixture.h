// A temporary directory tree for the DOS file tests, removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../support/dos_paths.h"
#include "../support/temp_tree.h"

#include "machine/bios/bios_data.h"
#include "machine/clock.h"
#include "machine/dos/dos_files.h"
#include "machine/dos/dos_time.h"

namespace fs = std::filesystem;

inline void write_file(const fs::path& p, const std::string& content)
{
    std::ofstream out(p, std::ios::binary);
    out << content;
}

inline std::string read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using dos_paths::dos_dir;

struct DosTree : ::testing::Test {
    DosTree() { config.start_dir = root.string(); }
    // Made on first use, after the test has built its tree.
    DosFiles& dos()
    {
        if (!files) files = std::make_unique<DosFiles>(config);
        return *files;
    }
    DosTime& time()
    {
        if (!times) times = std::make_unique<DosTime>(clock, bios);
        return *times;
    }

    TempTree tree{"zeb-dos"};   // removed last, after the files opened in it
    fs::path root = tree.path();
    MachineConfig config;
    // Script-paced, with no time allowed: a file call never waits, and a
    // test of delays moves the time itself (support/program_thread.h).
    Clock clock{Clock::Pace::script};
    BiosData bios{MachineConfig{}};
    std::unique_ptr<DosFiles> files;
    std::unique_ptr<DosTime> times;
};
