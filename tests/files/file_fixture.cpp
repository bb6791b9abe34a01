/*
 * Mounts small tmpfs file systems for the tests, runs sox and soxi through the shell, and reads
 * text off the scripted screen. A mount is tried only after private_mounts() has succeeded, and
 * its result, kept in mounted_, decides whether the later remount and unmount do anything.
 */
#include "file_fixture.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "../support/screen_pixels.h"
#include "machine/host/script/script_host.h"

namespace {
// The test thread (and the threads it starts later) leave the host's mount
// namespace once, so that no mount of a test is ever seen outside.
bool private_mounts()
{
    // The static runs both calls once and keeps a failure as well. MS_PRIVATE is needed because a
    // new namespace can still pass mount events back to its parent.
    static const bool entered =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return entered;
}
}   // namespace

ScratchMount::ScratchMount(const fs::path& dir, const std::string& size) : dir_(dir)
{
    std::string options = "size=" + size + ",mode=0777";
    mounted_ = private_mounts() && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

ScratchMount::~ScratchMount()
{
    // MNT_DETACH lets the unmount succeed while a file inside is still open.
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
}

bool ScratchMount::make_read_only()
{
    return mounted_ && ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// -D turns off dithering, which would add noise to the samples.
bool sox(const std::string& arguments) { return std::system(("sox -D " + arguments + " 2>/dev/null").c_str()) == 0; }

std::string soxi(const std::string& option, const fs::path& path)
{
    std::string command = "soxi " + option + " '" + path.string() + "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string out;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string screen_text(ScriptHost& host, int x, int y, int color, int chars)
{
    std::string out = text_at(host.screen(), x, y, chars, color);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}
