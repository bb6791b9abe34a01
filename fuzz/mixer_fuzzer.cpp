// The mixer's file reader over files of any size and content: "Mix.."
// picks the file in the chooser and averages it into the sample, now and
// then in a directory that also holds entries named like the editor's
// temporary files. Each run checks the sample, the undo snapshot and the
// cleared box, and that nothing outside the scratch directory was
// written; a file that begins with a container signature is mixed by its
// decoded samples.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/state/state.h"
#include "effects/mixer.h"
#include "files/forms/sample_decode.h"
#include "fuzz_machine.h"
#include "machine/machine.h"
#include "reference_match.h"

namespace {

struct Form {
    const char* extension;
    const char* file;     // listed on the chooser's third row
    const char* suffix;   // what ends a fuzzed name that is listed
};
const Form forms[] = {
    {"SMP", "M.SMP", ".SMP"},
    {"WAV", "M.WAV", ".WAV"},
    {"wav", "M.wav", ".wav"},
    {"*", "Mix me", ""},
    {"SMP", "Mixed \xc3\xa9 name with spaces.smp", ".smp"},
};
constexpr size_t HEADER = 44;

FUZZ_UNTRACED void fill_sample(uint8_t fill)
{
    for (unsigned i = 0; i < BLOCK_SIZE; ++i) smp_wave[i] = static_cast<uint8_t>(fill ^ (i * 31));
}

// The first of `mixed` samples that is not the average of the source's
// byte and the sample's byte before, or -1.
FUZZ_UNTRACED long first_not_average(const std::vector<uint8_t>& source, size_t offset, size_t mixed,
                                     const std::vector<uint8_t>& before)
{
    for (size_t i = 0; i < mixed; ++i)
        if (smp_wave[i] != (source[offset + i] + before[i]) / 2) return static_cast<long>(i);
    return -1;
}

void run(const uint8_t* data, size_t size);

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::drop_root_reading();
    fuzz::machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    run(data, size);
    fuzz::check_outside();
    return 0;
}

namespace {

void run(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const uint8_t flags = in.ConsumeIntegral<uint8_t>();
    const Form& form = forms[in.ConsumeIntegralInRange<size_t>(0, std::size(forms) - 1)];
    const uint16_t old_length = in.ConsumeIntegral<uint16_t>();
    const uint8_t fill = in.ConsumeIntegral<uint8_t>();
    size_t tail = 0;
    uint8_t tail_byte = 0;
    if (flags & 0x80) {
        tail = in.ConsumeIntegralInRange<size_t>(0, 70000);
        tail_byte = in.ConsumeIntegral<uint8_t>();
    }
    std::string name = form.file;
    if (flags & 0x20) {
        const uint8_t first = in.ConsumeIntegral<uint8_t>();
        name = fuzz::chooser_name(first, in.ConsumeBytesAsString(in.ConsumeIntegral<uint8_t>()), form.suffix);
    }
    std::vector<fuzz::TempEntry> temps;
    if (flags & 0x10) temps = fuzz::consume_temp_entries(in);
    std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();
    file.insert(file.end(), tail, tail_byte);

    fuzz::fresh_state();
    fuzz::clear_scratch();
    const std::filesystem::path path = fuzz::scratch() / name;
    fuzz::write_file(path, file);
    const bool unreadable = (flags & 0x40) != 0;
    if (unreadable) ::chmod(path.c_str(), 0);
    // A listed temporary name may come before the file in the chooser.
    int row = 2;
    for (const fuzz::TempEntry& t : temps) {
        fuzz::make_temp_entry(fuzz::scratch(), t.name, t.kind, path.string(), t.name);
        if (fuzz::temp_entry_listed(t, form.extension) && ref::compare(t.name, name) < 0) ++row;
    }

    sample_mode = flags & 1;     // makes no difference to mixing
    zoomed = (flags & 6) == 6;   // the whole view draws every sample: one run in four
    std::strcpy(sample_ext, form.extension);
    length = old_length;
    fill_sample(fill);
    static std::vector<uint8_t> before;
    before.assign(smp_wave, smp_wave + BLOCK_SIZE);

    fuzz::click_chooser_row(row);
    mixer();

    fuzz::check(length == old_length, "mixing changed the length");
    for (int y = 350; y <= 375; ++y)
        for (int x = 230; x <= 375; ++x)
            if (gfx::get_pixel(x, y) != (main_background_color & 15)) fuzz::fail("mixer box not cleared");
    if (unreadable) {
        fuzz::check(std::memcmp(smp_wave, before.data(), BLOCK_SIZE) == 0,
                    "a file that cannot be read changed the sample");
        fuzz::check(reverted == 0, "a file that cannot be read took an undo snapshot");
        return;
    }

    std::vector<uint8_t> source = file;
    const bool own = file.size() >= HEADER && own_form_header(file.data());
    size_t offset = std::strcmp(form.extension, "WAV") == 0 || own ? HEADER : 0;
    size_t source_end = file.size();   // where the bytes mixed end
    if (own) {
        const uint32_t declared = file[40] | file[41] << 8 | file[42] << 16 | uint32_t(file[43]) << 24;
        if (declared != 0xFFFFFFFF && declared != 0x7FFFF000)
            source_end = std::min<size_t>(source_end, HEADER + declared);
    } else if (container_signature(file.data(), std::min<size_t>(file.size(), SIGNATURE_BYTES))) {
        FileBytes whole = memory_file(file);
        const Decoded d = decode_container(whole);
        // Only the extension WAV among these is a sound file's: under the
        // others a file that cannot be decoded is mixed raw.
        if (!d.ok && std::strcmp(form.extension, "WAV") == 0) {
            fuzz::check(std::memcmp(smp_wave, before.data(), BLOCK_SIZE) == 0,
                        "a file that cannot be decoded changed the sample");
            fuzz::check(reverted == 0, "a file that cannot be decoded took an undo snapshot");
            return;
        }
        if (d.ok) {
            source = d.samples;
            offset = 0;
            source_end = source.size();
        }
    }
    const size_t available = source_end > offset ? source_end - offset : 0;
    const size_t mixed = available < length ? available : length;
    const long differs = first_not_average(source, offset, mixed, before);
    if (differs >= 0) fuzz::fail("sample byte " + std::to_string(differs) + " is not the average");
    fuzz::check(std::memcmp(smp_wave + mixed, before.data() + mixed, BLOCK_SIZE - mixed) == 0,
                "bytes beyond the mixed part changed");
    fuzz::check(reverted == 1 && undo_length == old_length, "no undo snapshot of the whole sample");
    fuzz::check(std::memcmp(revert_buffer, before.data(), old_length) == 0,
                "undo snapshot differs from the sample before");
}

}   // namespace
