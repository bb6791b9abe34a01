#include "files/load.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/state/state.h"
#include "core/state/stored_sample.h"
#include "core/text_fit.h"
#include "files/file_chooser.h"
#include "files/paint_bar.h"
#include "files/forms/load_rules.h"
#include "files/forms/sample_decode.h"
#include "files/sample_file.h"
#include "machine/machine.h"

namespace {
// The loading message stays left of the edit-buffer preview box.
constexpr std::size_t MESSAGE_CHARS = 35;

void loading_message(const std::string& text, int color)
{
    gfx::set_color(color);
    gfx::out_text_xy(220, 350, text.c_str());
}

// Reads `name` without touching the current sample: a sound container
// decoded, any other file raw by the extension. Shows the loading message
// while it reads; `read.outcome` says whether the file could be taken.
SampleRead read_sample_file(const char* name, std::string& message)
{
    int handle = dos::open(name, dos::O_READ);
    if (handle < 0) return {};
    long size = dos::file_length(handle);
    if (size < 0) {
        dos::close(handle);
        return {};
    }
    message = fit_head(std::string("Loading ") + name, MESSAGE_CHARS);
    loading_message(message, status_color);
    SampleRead read = read_sample(handle, size, read_rules(ReadRules::load, 0, sample_ext));
    if (dos::close(handle) != 0) dos::cputs("error in close");
    if (read.outcome != SampleRead::ok) loading_message(message, main_background_color);
    return read;
}

void sample_meter(uint16_t count, int color) { paint_bar(491, 296, 491 + count / 510, 304, color); }
}   // namespace

void load_file()
{
    char temp[NAME_TEXT] = {};
    get_file_name(temp, 1, sample_ext);
    if (temp[0] == '\0') return;
    load_named(temp);
}

void load_named(const std::string& name)
{
    // A name is kept whole or not at all: one cut short names another file.
    char temp[NAME_TEXT] = {};
    if (name.empty() || name.size() >= sizeof temp || name.find('\0') != std::string::npos) {
        dos::cprintf("Error opening %s\n", name.c_str());
        return;
    }
    std::memcpy(temp, name.data(), name.size());

    // The file is read (as far as loading takes it) and decoded before
    // anything changes, so that a file that cannot be read or decoded
    // leaves the current sample as it was.
    std::string message;
    SampleRead read = read_sample_file(temp, message);
    if (read.outcome == SampleRead::unreadable) {
        dos::cprintf("Error opening %s\n", temp);
        return;
    }
    if (read.outcome == SampleRead::undecodable) {
        dos::cprintf("Error opening %s: %s\n", temp, read.reason.c_str());
        return;
    }
    const std::vector<uint8_t>& bytes = read.samples;
    if (!read.header.empty()) {
        std::memset(wav_header, 0, sizeof wav_header);
        std::memcpy(wav_header, read.header.data(), std::min(read.header.size(), sizeof wav_header - 1));
    }

    update_status(0);
    std::memcpy(smp_name, temp, sizeof smp_name);
    position_routine(0, 0);
    draw_wave(0);
    sample_meter(length, 0);
    wave_pos = 0;

    if (!bytes.empty()) std::memcpy(smp_wave, bytes.data(), bytes.size());
    // Decoded samples are unsigned already; raw AMIGA samples (and those
    // of a WAV file of ZEB's own form) are signed.
    if (sample_mode == 1 && !read.decoded) signed_to_unsigned(smp_wave, bytes.size());
    uint16_t new_length = static_cast<uint16_t>(bytes.size());
    sample_meter(new_length, 7);
    length = new_length;
    remember_stored_sample();
    draw_wave(1);
    update_status(1);
    position_routine(1, 0);
    loading_message(message, main_background_color);
    if (read.cut) dos::cprintf("%s: cut to %.2f seconds\n", temp, static_cast<double>(new_length) / PLAYBACK_RATE);
}

void load_default()
{
    std::memset(smp_wave, 128, 2000);
    draw_wave(1);
    length = 640;
    remember_stored_sample();
    update_status(1);
    position_routine(1, 0);
}
