// Test support for the sample-file tests: fixture trees in a temporary
// directory (tests/support), full and read-only file systems, files made by
// sox, reading text back off the screen.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/bytes.h"
#include "../support/dos_paths.h"
#include "../support/temp_tree.h"

namespace fs = std::filesystem;

// A small file system of its own mounted at `dir`, seen by this test
// process only (a mount namespace of its own): a full disk or a read-only
// directory that also holds for root. ok() is false where mounting is not
// allowed.
class ScratchMount {
public:
    ScratchMount(const fs::path& dir, const std::string& size);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;
    bool ok() const { return mounted_; }
    bool make_read_only();

private:
    fs::path dir_;
    bool mounted_ = false;
};

// Runs sox with `arguments`; true when it succeeded.
bool sox(const std::string& arguments);
// What `soxi` (sox --i) reports for one of its fields ("-c", "-r", "-b", "-s", "-e").
std::string soxi(const std::string& option, const fs::path& path);

// Reads the 8 x 8 text drawn in `color` at (x, y), one character per 8
// pixels, up to `chars` characters; trailing blanks are dropped.
class ScriptHost;
std::string screen_text(ScriptHost& host, int x, int y, int color, int chars = 40);
