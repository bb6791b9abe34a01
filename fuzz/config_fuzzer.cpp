// The configuration reader over any zeb.cfg: auto_config reads it from
// the start directory on the machine's DOS. Each run checks that every
// setting is one the program can use, and that writing the settings and
// reading them back gives the same settings.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "core/state/state.h"
#include "fuzz_machine.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace {

// A copy of the settings that must survive writing and reading. The defaulted comparison covers
// each field, so a setting added here and in settings() is checked without further code.
struct Settings {
    int dac_mode, sample_mode;
    signed char colors[14];
    signed char disk;
    std::string dir, ext;
    bool operator==(const Settings&) const = default;
};

// Points at the live globals. The count must stay at 14, as in Settings::colors and the loop in
// settings().
signed char* const colors[] = {
    &mouse_color,         &wave_color,     &menu_background,       &menu_text_color,  &menu_border_color,
    &selection_bar_color, &highlight_text, &cursor_color,          &scope_background, &scope_grid_color,
    &status_text_color,   &status_color,   &main_background_color, &mode_color,
};

// The strings are built up to their terminators, so after a read check_usable() must come first:
// it proves that the terminators are there.
Settings settings()
{
    Settings s{dac_mode, sample_mode, {}, config_disk, config_dir, sample_ext};
    for (int i = 0; i < 14; ++i) s.colors[i] = *colors[i];
    return s;
}

// Looks no further than size bytes, so a missing terminator is found without reading past the
// array.
bool terminated(const char* text, std::size_t size) { return std::memchr(text, 0, size) != nullptr; }

void check_usable(bool sound_blaster)
{
    fuzz::check(dac_mode >= 0 && dac_mode <= 5, "device code out of range");
    fuzz::check(!sound_blaster || dac_mode == 5, "Sound Blaster found but another device kept");
    fuzz::check(sample_mode == 0 || sample_mode == 1, "sample mode out of range");
    fuzz::check(config_disk >= 0 && config_disk < 26, "drive number out of range");
    fuzz::check(terminated(config_dir, sizeof config_dir), "directory text overran");
    fuzz::check(terminated(sample_ext, sizeof sample_ext), "extension overran");
    // The walk relies on the terminator check just above. The cast matters where char is signed: a
    // byte such as 0xE4 would be negative there and fail the test against 0x20.
    for (const char* c = sample_ext; *c; ++c)
        fuzz::check(*c != '\\' && *c != '/' && static_cast<unsigned char>(*c) >= 0x20,
                    "extension holds a separator or control character");
    // The sample drive is current afterwards, when the machine has it.
    if (config_disk < 3) fuzz::check(dos::get_disk() == config_disk, "sample drive not current");
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const uint8_t flags = in.ConsumeIntegral<uint8_t>();
    const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();
    const bool sound_blaster = flags & 1;
    // Bits 1 and 2 must both be set, so a quarter of the flag values test a missing file: 7 is no
    // file with a Sound Blaster, 3 is a file with one.
    const bool missing = (flags & 6) == 6;

    fuzz::fresh_state();
    Machine& m = fuzz::machine();
    m.dos.console.clear_captured();
    const auto path = fuzz::scratch() / "zeb.cfg";
    // The scratch directory outlives a run, so the file of an earlier input may still be there.
    std::filesystem::remove(path);
    if (!missing) fuzz::write_file(path, file);
    // Set after fresh_state(), which resets the editor's state, and before auto_config(), whose
    // choice of device is checked against it.
    sb_port = sound_blaster ? 0x220 : 0;
    const Settings initial = settings();

    auto_config();
    check_usable(sound_blaster);
    const std::string said = m.dos.console.captured();
    if (missing) {
        fuzz::check(said == "error opening ZEB.CFG", "no message for a missing file");
        Settings expected = initial;
        // A Sound Blaster that was found decides the device even when there is no file to read.
        if (sound_blaster) expected.dac_mode = 5;
        fuzz::check(settings() == expected, "a missing file changed the settings");
        return 0;
    }
    fuzz::check(said.empty(), "message for a file that is there: " + said);

    // Written and read again, the settings come back as they were.
    const Settings read = settings();
    write_config();
    fuzz::check(m.dos.console.captured().empty(), "writing failed");
    // Back to the initial values, so that a setting write_config() left out shows up as a
    // difference instead of surviving in memory.
    fuzz::fresh_state();
    sb_port = sound_blaster ? 0x220 : 0;
    auto_config();
    check_usable(sound_blaster);
    fuzz::check(settings() == read, "settings differ after writing and reading them again");
    return 0;
}
