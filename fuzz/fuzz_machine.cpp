#include "fuzz_machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/state.h"
#include "files/critical_error.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"
#include "support/root_reading.h"

namespace fuzz {
namespace {

std::filesystem::path make_scratch()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zeb-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("no scratch directory");
    return pattern;
}

struct Rig {
    std::filesystem::path dir = make_scratch();
    std::unique_ptr<Machine> machine;
    // Each block on its own allocation of exactly its size, so that the
    // address sanitizer sees the first byte written past it.
    std::unique_ptr<uint8_t[]> blocks[5];
    std::unique_ptr<uint8_t[]> pointer_picture;

    Rig()
    {
        MachineConfig config;
        config.start_dir = dir.string();
        config.virtual_time = true;
        config.sound_blaster_port = 0;
        machine = std::make_unique<Machine>(config);
        machine->clock.allow_until(~0ull);   // waits end at once
        switch_on(machine.get());
        gfx::init_graph();
        dos::harderr(error_handler);
        for (auto& b : blocks) b = std::make_unique<uint8_t[]>(BLOCK_SIZE);
        edit_buffer = blocks[0].get();
        temp_buffer_1 = blocks[1].get();
        undo_wave = blocks[2].get();
        revert_buffer = blocks[3].get();
        smp_wave = blocks[4].get();
        pointer_picture = std::make_unique<uint8_t[]>(gfx::image_size(0, 0, 21, 8));
        save_pic = pointer_picture.get();
    }
    ~Rig()
    {
        switch_on(nullptr);
        machine.reset();
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }
};

Rig& rig()
{
    static Rig r;
    return r;
}

}  // namespace

Machine& machine() { return *rig().machine; }
const std::filesystem::path& scratch() { return rig().dir; }

std::string dos_dir(const std::filesystem::path& host)
{
    std::string out;
    for (const auto& part : std::filesystem::absolute(host).lexically_normal().relative_path()) {
        if (part.empty()) continue;
        if (!out.empty()) out += '\\';
        out += part.string();
    }
    return out;
}

void fresh_state()
{
    rig();
    reset_state();
    std::string start = dos_dir(scratch());
    dos::set_disk(2);
    dos::ch_dir("\\");
    if (dos::ch_dir(start) != 0) fail("start directory cannot be entered");
    orig_disk = 2;
    std::snprintf(orig_dir, sizeof orig_dir, "%s", start.c_str());
}

void clear_scratch()
{
    for (const auto& e : std::filesystem::directory_iterator(scratch())) std::filesystem::remove_all(e.path());
}

std::string chooser_name(uint8_t first, const std::string& middle, const std::string& suffix)
{
    std::string name(1, static_cast<char>('A' + first % 26));
    for (char c : middle) {
        if (c == '/' || c == '\\' || c == '\0') continue;
        if (c == ':' && name.size() == 1) continue;   // "X:" would name a drive
        name += c;
    }
    if (name.size() + suffix.size() > 255) name.resize(255 - suffix.size());
    return name + suffix;
}

void click_chooser_row(int row)
{
    Machine& m = machine();
    m.host_mouse_motion(60, 298 + 10 * row);
    m.host_mouse_buttons(1);
    m.host_mouse_buttons(0);
}

void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write " + path.string());
}

void drop_root_reading()
{
    if (!::drop_root_reading()) fail("cannot give up the rights of root to read every directory");
}

void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz
