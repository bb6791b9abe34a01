// The sample loader over files of any size and content: "Load file" picks
// the file in the chooser and reads it, on every extension and sample mode
// the configuration can hold, now and then in a directory that also holds
// entries named like the editor's temporary files. Each run checks what
// the sample became against the file's bytes, or, for a file that begins
// with a container signature, against what the decoder makes of the same
// bytes in memory; and that nothing outside the scratch directory was
// written.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/state/state.h"
#include "files/load.h"
#include "files/forms/sample_decode.h"
#include "files/forms/wav_header.h"
#include "fuzz_machine.h"
#include "machine/machine_impl.h"
#include "reference_match.h"

namespace {

struct Form {
    const char* extension;   // sample_ext
    const char* file;        // a name the chooser lists for it, on its third row
    const char* suffix;      // what ends a fuzzed name that it lists
};
const Form forms[] = {
    {"SMP", "F.SMP", ".SMP"},
    {"WAV", "F.WAV", ".WAV"},
    {"wav", "F.wav", ".wAv"},
    {"*", "F.BIN", ""},
    {"S*", "G", ".s"},
    {"RAW", "x.raw", ".raw"},
    {"Wav", "F.WAV", ".WAV"},
    {"SMP", "Long name, with spaces and more than twelve characters.smp", ".smp"},
    {"WAV", "Mixed Case \xc3\xa9t\xc3\xa9.Wav", ".Wav"},
};
constexpr long TAKE_MAX = 65530;
constexpr long HEADER = 44;

FUZZ_UNTRACED void fill_sample(uint8_t fill)
{
    for (unsigned i = 0; i < BLOCK_SIZE; ++i) smp_wave[i] = static_cast<uint8_t>(fill ^ (i * 31));
}

// The first sample that is not the file's byte (signed form turned
// unsigned in AMIGA mode), or -1.
FUZZ_UNTRACED long first_difference(const std::vector<uint8_t>& file, long offset, long take, bool amiga)
{
    for (long i = 0; i < take; ++i) {
        uint8_t expected = file[static_cast<size_t>(offset + i)];
        if (amiga) expected = static_cast<uint8_t>(expected + 128);
        if (smp_wave[i] != expected) return i;
    }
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
    // Now and then a long tail of one byte, so that short inputs also make
    // files beyond the 65,530 bytes that are taken.
    size_t tail = 0;
    uint8_t tail_byte = 0;
    if (flags & 0x80) {
        tail = in.ConsumeIntegralInRange<size_t>(0, 70000);
        tail_byte = in.ConsumeIntegral<uint8_t>();
    }
    // Now and then a name of fuzz bytes: the chooser and the status panel draw it.
    std::string name = form.file;
    if (flags & 0x20) {
        const uint8_t first = in.ConsumeIntegral<uint8_t>();
        name = fuzz::chooser_name(first, in.ConsumeBytesAsString(in.ConsumeIntegral<uint8_t>()), form.suffix);
    }
    // Now and then entries named like the editor's temporary files beside it.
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
    // The chooser lists ".", "..", then the files in order: a listed
    // temporary name may come before this one.
    int row = 2;
    for (const fuzz::TempEntry& t : temps) {
        fuzz::make_temp_entry(fuzz::scratch(), t.name, t.kind, path.string(), t.name);
        if (fuzz::temp_entry_listed(t, form.extension) && ref::compare(t.name, name) < 0) ++row;
    }

    sample_mode = flags & 1;
    zoomed = (flags & 6) == 6;   // the whole view draws every sample: one run in four
    std::strcpy(sample_ext, form.extension);
    length = old_length;
    fill_sample(fill);
    static std::vector<uint8_t> before;
    before.assign(smp_wave, smp_wave + BLOCK_SIZE);
    std::memset(wav_header, 0x5A, sizeof wav_header - 1);
    std::string header_before(wav_header, sizeof wav_header);

    fuzz::machine().dos.console.clear_captured();
    fuzz::click_chooser_row(row);
    load_file();

    if (unreadable) {
        fuzz::check(length == old_length, "a file that cannot be read changed the length");
        fuzz::check(smp_name[0] == '\0', "a file that cannot be read gave its name");
        fuzz::check(std::memcmp(smp_wave, before.data(), BLOCK_SIZE) == 0,
                    "a file that cannot be read changed the sample");
        return;
    }

    // A WAV file of ZEB's own form is read as every WAV file, as far as its data chunk goes.
    const bool own = file.size() >= HEADER && own_form_header(file.data());
    // Only the extension WAV among these is a sound file's: under the others
    // a file that cannot be decoded is read raw.
    const bool sound_extension = std::strcmp(form.extension, "WAV") == 0;
    bool decoded = false;
    Decoded d;
    if (!own && container_signature(file.data(), std::min<size_t>(file.size(), SIGNATURE_BYTES))) {
        // Read through the DOS layer piece by piece, the same as decoded whole from memory.
        FileBytes whole = memory_file(file);
        d = decode_container(whole);
        decoded = d.ok || sound_extension;
    }
    if (decoded) {
        if (!d.ok) {
            fuzz::check(!d.reason.empty(), "an undecodable file without a reason");
            fuzz::check(length == old_length && smp_name[0] == '\0', "an undecodable file changed the sample");
            fuzz::check(std::memcmp(smp_wave, before.data(), BLOCK_SIZE) == 0,
                        "an undecodable file changed the sample");
            fuzz::check(std::string(wav_header, sizeof wav_header) == header_before,
                        "an undecodable file changed the header");
            return;
        }
        const size_t n = d.samples.size();
        fuzz::check(length == n, "decoded length " + std::to_string(length) + ", expected " + std::to_string(n));
        fuzz::check(n <= TAKE_MAX && (!d.cut || n == TAKE_MAX), "more than 65,530 samples, or cut short of them");
        const bool told = fuzz::machine().dos.console.captured().find(": cut to 5.49 seconds\n") != std::string::npos;
        fuzz::check(told == d.cut, "the cut message does not match the cut");
        fuzz::check(name == smp_name && wave_pos == 0, "name or position not set");
        fuzz::check(n == 0 || std::memcmp(smp_wave, d.samples.data(), n) == 0,
                    "decoded samples differ (signed form applied?)");
        fuzz::check(std::memcmp(smp_wave + n, before.data() + n, BLOCK_SIZE - n) == 0,
                    "bytes beyond the new length changed");
        const auto saved = wav_header_bytes(static_cast<uint16_t>(n));
        fuzz::check(std::memcmp(wav_header, saved.data(), HEADER) == 0, "header not the one a save writes");
        return;
    }

    const bool wav = own || sound_extension;
    long take = static_cast<long>(file.size()) - 1;
    if (take > TAKE_MAX) take = TAKE_MAX;
    if (take < 0) take = 0;
    long offset = 0;
    if (wav) {
        offset = HEADER;
        take = take > HEADER ? take - HEADER : 0;
    }
    if (own) {
        const uint32_t declared = file[40] | file[41] << 8 | file[42] << 16 | uint32_t(file[43]) << 24;
        if (declared != 0xFFFFFFFF && declared != 0x7FFFF000) take = std::min<long>(take, declared);
    }
    fuzz::check(length == take, "length " + std::to_string(length) + ", expected " + std::to_string(take));
    fuzz::check(wave_pos == 0, "position not at the start");
    fuzz::check(zoomed == ((flags & 6) == 6), "view mode changed");
    fuzz::check(name == smp_name, "file name not kept whole");
    const long differs = first_difference(file, offset, take, sample_mode == 1);
    if (differs >= 0) fuzz::fail("sample byte " + std::to_string(differs) + " differs from the file");
    fuzz::check(std::memcmp(smp_wave + take, before.data() + take, BLOCK_SIZE - take) == 0,
                "bytes beyond the new length changed");
    if (wav) {
        size_t header = file.size() < HEADER ? file.size() : HEADER;
        fuzz::check(header == 0 || std::memcmp(wav_header, file.data(), header) == 0, "header not kept");
    } else {
        fuzz::check(std::string(wav_header, sizeof wav_header) == header_before, "header changed on a raw file");
    }
}

}   // namespace
