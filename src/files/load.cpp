#include "files/load.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/state.h"
#include "files/file_chooser.h"
#include "files/paint_bar.h"
#include "files/load_rules.h"
#include "files/text_fit.h"
#include "machine/machine.h"

namespace {
// The loading message stays left of the edit-buffer preview box.
constexpr std::size_t MESSAGE_CHARS = 35;

void loading_message(const std::string& text, int color)
{
    gfx::set_color(color);
    gfx::out_text_xy(220, 350, text.c_str());
}

bool read_exactly(int handle, void* into, long count)
{
    return count == 0 || dos::read(handle, into, count) == count;
}

// Reads the header and the sample bytes of `name` without touching the
// current sample. False when the file cannot be opened or read.
bool read_sample_file(const char* name, LoadPlan& plan, std::vector<uint8_t>& bytes,
                      std::string& message)
{
    int handle = dos::open(name, dos::O_READ);
    if (handle < 0) return false;
    long size = dos::file_length(handle);
    if (size < 0) {
        dos::close(handle);
        return false;
    }
    plan = plan_load(size, loads_as_wav(sample_ext));
    message = fit_head(std::string("Loading ") + name, MESSAGE_CHARS);
    loading_message(message, status_color);

    char header[WAV_HEADER_SIZE] = {};
    bytes.resize(static_cast<std::size_t>(plan.samples));
    bool ok = read_exactly(handle, header, plan.header) &&
              read_exactly(handle, bytes.data(), plan.samples);
    if (dos::close(handle) != 0) dos::cputs("error in close");
    if (!ok) {
        loading_message(message, main_background_color);
        return false;
    }
    if (plan.header > 0) {
        std::memset(wav_header, 0, sizeof wav_header);
        std::memcpy(wav_header, header, static_cast<std::size_t>(plan.header));
    }
    return true;
}

void sample_meter(uint16_t count, int color)
{
    paint_bar(491, 296, 491 + count / 510, 304, color);
}
}  // namespace

void load_file()
{
    char temp[NAME_TEXT] = {};
    get_file_name(temp, 1, sample_ext);
    if (temp[0] == '\0') return;

    // The file is read whole before anything changes, so that a file that
    // cannot be read leaves the current sample as it was.
    LoadPlan plan{};
    std::vector<uint8_t> bytes;
    std::string message;
    if (!read_sample_file(temp, plan, bytes, message)) {
        dos::cprintf("Error opening %s\n", temp);
        return;
    }

    update_status(0);
    std::memcpy(smp_name, temp, sizeof smp_name);
    position_routine(0, 0);
    draw_wave(0);
    sample_meter(length, 0);
    wave_pos = 0;

    if (!bytes.empty()) std::memcpy(smp_wave, bytes.data(), bytes.size());
    if (sample_mode == 1) signed_to_unsigned(smp_wave, bytes.size());
    uint16_t new_length = static_cast<uint16_t>(plan.samples);
    sample_meter(new_length, 7);
    length = new_length;
    draw_wave(1);
    update_status(1);
    position_routine(1, 0);
    loading_message(message, main_background_color);
}

void load_default()
{
    std::memset(smp_wave, 128, 2000);
    draw_wave(1);
    length = 640;
    update_status(1);
    position_routine(1, 0);
}
