// A temporary directory tree for the DOS file tests, removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/bios/bios_data.h"
#include "machine/clock.h"
#include "machine/dos/dos_files.h"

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

// The DOS form of a host directory below "/": "tmp\dos-x\sub".
inline std::string dos_form(const fs::path& p)
{
    std::string out;
    for (const auto& part : p.relative_path()) {
        if (part.empty()) continue;
        if (!out.empty()) out += '\\';
        out += part.string();
    }
    return out;
}

struct DosTree : ::testing::Test {
    DosTree()
    {
        std::string templ = (fs::temp_directory_path() / "zeb-dos-XXXXXX").string();
        root = fs::path(::mkdtemp(templ.data()));
        config.start_dir = root.string();
    }
    ~DosTree() override
    {
        // Open up directories a test locked, so that all of it can go.
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    // Made on first use, after the test has built its tree.
    DosFiles& dos()
    {
        if (!files) files = std::make_unique<DosFiles>(config, clock, bios);
        return *files;
    }

    fs::path root;
    MachineConfig config;
    // Script-paced, with no time allowed: a file call never waits, and a
    // test of delays moves the time itself (program_thread.h).
    Clock clock{Clock::Pace::script};
    BiosData bios{MachineConfig{}};
    std::unique_ptr<DosFiles> files;
};
