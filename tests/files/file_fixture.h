// Test support for the sample-file tests: fixture trees in a temporary
// directory, files made by sox, reading text back off the screen.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed again.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const fs::path& path() const { return root_; }
    fs::path file(const std::string& name, const std::vector<uint8_t>& bytes) const;
    fs::path file(const std::string& name, std::size_t size, uint8_t value = 0x55) const;
    fs::path dir(const std::string& name) const;
    // The DOS form of a path below C: (the host root), without drive and leading "\".
    static std::string dos_dir(const fs::path& host);
    static void write(const fs::path& path, const std::vector<uint8_t>& bytes);

private:
    fs::path root_;
};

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

std::vector<uint8_t> file_bytes(const fs::path& path);
// Runs sox with `arguments`; true when it succeeded.
bool sox(const std::string& arguments);
// What `soxi` (sox --i) reports for one of its fields ("-c", "-r", "-b", "-s", "-e").
std::string soxi(const std::string& option, const fs::path& path);

// Reads the 8 x 8 text drawn in `color` at (x, y), one character per 8
// pixels, up to `chars` characters; trailing blanks are dropped.
class ScriptHost;
std::string screen_text(ScriptHost& host, int x, int y, int color, int chars = 40);
