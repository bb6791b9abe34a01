#include "zebfx/zebfx_main.h"

#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/state/state.h"
#include "files/forms/load_rules.h"
#include "files/forms/sample_decode.h"
#include "files/forms/save_bytes.h"
#include "files/forms/save_form.h"
#include "machine/rates.h"
#include "machine/safe_text.h"
#include "zebfx/command_line.h"
#include "zebfx/fx_error.h"
#include "zebfx/host_files.h"
#include "zebfx/usage.h"

namespace {

// One line on standard error. Its names come from the command line and the
// files: they are shown escaped, never as bytes the terminal would obey.
void say(const std::string& line) { std::fprintf(stderr, "zebfx: %s\n", safe_text(line).c_str()); }

// The sample store as the editor obtains it at start (zeroed blocks), with
// the default sample that start-up leaves in it.
struct Store {
    std::vector<uint8_t> wave = std::vector<uint8_t>(BLOCK_SIZE);
    std::vector<uint8_t> scratch = std::vector<uint8_t>(BLOCK_SIZE);
    std::vector<uint8_t> copy = std::vector<uint8_t>(BLOCK_SIZE);
    Store()
    {
        reset_state();
        smp_wave = wave.data();
        temp_buffer_1 = scratch.data();
        undo_wave = copy.data();
        // load_default() (files/load.cpp) without its drawing.
        std::memset(smp_wave, 128, 2000);
        length = 640;
    }
    ~Store() { smp_wave = temp_buffer_1 = undo_wave = nullptr; }
};

// "Load file" (files/load.cpp): IN replaces the sample.
void load(const Job& job)
{
    const SampleRead read = read_input(job.in, ReadRules::load, 0);
    if (!read.samples.empty()) std::memcpy(smp_wave, read.samples.data(), read.samples.size());
    // Decoded samples are unsigned already; raw AMIGA samples (and those of
    // a WAV file of ZEB's own form) are signed.
    if (job.amiga && !read.decoded) signed_to_unsigned(smp_wave, read.samples.size());
    length = static_cast<uint16_t>(read.samples.size());
    wave_pos = 0;
    if (read.cut) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(length) / PLAYBACK_RATE);
        say((job.in == "-" ? std::string("standard input") : job.in) + ": cut to " + seconds + " seconds");
    }
}

// The form OUT is saved in; refused forms are known before anything is read.
SaveForm output_form(const std::string& out)
{
    if (out == "-") return SaveForm::raw;
    if (out.empty()) usage_error("OUT is an empty name: name a file, or - for standard output");
    const SaveForm form = save_form(extension_of(out).c_str());
    if (const char* why = save_refusal(form)) usage_error(out + ": " + why);
    return form;
}

// "Save file" (files/save.cpp): the sample, whole, in OUT's form.
void save(const std::string& out, SaveForm form)
{
    const std::string shown = out == "-" ? "standard output" : out;
    // The editor's "Save file" does nothing for an empty sample.
    if (length == 0) file_error(shown + ": the sample is empty; nothing is saved");
    std::vector<uint8_t> bytes;
    if (!save_bytes(form, smp_wave, length, bytes)) file_error("cannot save " + shown + ": cannot encode the sound");
    write_output(out, bytes);
}

// The low byte of the BIOS tick count at this time of day: 65,536 timer
// cycles of 1,193,182 Hz a tick, counted from midnight.
unsigned tick_byte_now()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
    return static_cast<unsigned>(static_cast<long long>(seconds * double(rates::kTimerHz) / 65536.0) & 0xFF);
}

int run(const Job& job)
{
    switch (job.mode) {
    case Job::help: std::fputs(usage_text().c_str(), stdout); return EXIT_WRITTEN;
    case Job::version: std::fputs(version_text().c_str(), stdout); return EXIT_WRITTEN;
    case Job::list: std::fputs(list_text().c_str(), stdout); return EXIT_WRITTEN;
    case Job::effects:
    case Job::make_patch: break;
    }
    const SaveForm form = output_form(job.out);
    const unsigned seed = job.seeded ? job.seed : tick_byte_now();
    Store store;
    if (job.mode == Job::make_patch) {
        create_patch(job.patch, seed);
    } else {
        load(job);
        apply_effects(job.steps, EffectRun{seed});
    }
    save(job.out, form);
    return EXIT_WRITTEN;
}

}   // namespace

int zebfx_main(int argc, char** argv)
{
    try {
        return run(read_command_line(argc, argv));
    } catch (const FxError& e) {
        say(e.what());
        return e.status;
    } catch (const std::exception& e) {
        say(e.what());
        return EXIT_FILE;
    }
}
