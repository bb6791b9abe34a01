// libsndfile and libsoxr for zebfx, loaded when first called. Most runs
// (raw samples, ZEB's own WAV form) neither decode nor encode a sound
// file, and loading the two libraries with theirs (FLAC, Vorbis, Opus,
// MPEG, OpenMP) at every start would double zebfx's start-up. These
// definitions stand in for the libraries' own, which zebfx does not link:
// the loader and the writer (files/forms/sample_decode.cpp, sample_encode.cpp)
// call them as usual, and each finds the library's function on its first
// call. A library that cannot be loaded makes decoding or encoding fail
// with a reason, as a file libsndfile does not know would.
#include <dlfcn.h>
#include <sndfile.h>
#include <soxr.h>

namespace {

// The libraries by the names their packages give them (their sonames).
void* sndfile_library()
{
    static void* handle = ::dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

void* soxr_library()
{
    static void* handle = ::dlopen("libsoxr.so.0", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <typename F>
F find(void* library, const char* name)
{
    return library ? reinterpret_cast<F>(::dlsym(library, name)) : nullptr;
}

constexpr const char* NO_SNDFILE = "libsndfile (libsndfile.so.1) cannot be loaded";
constexpr const char* NO_SOXR = "libsoxr (libsoxr.so.0) cannot be loaded";

}   // namespace

extern "C" {

SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* io, int mode, SF_INFO* info, void* user)
{
    static const auto f = find<decltype(&sf_open_virtual)>(sndfile_library(), "sf_open_virtual");
    return f ? f(io, mode, info, user) : nullptr;
}

int sf_close(SNDFILE* sf)
{
    static const auto f = find<decltype(&sf_close)>(sndfile_library(), "sf_close");
    return f ? f(sf) : SF_ERR_UNRECOGNISED_FORMAT;
}

int sf_command(SNDFILE* sf, int command, void* data, int size)
{
    static const auto f = find<decltype(&sf_command)>(sndfile_library(), "sf_command");
    return f ? f(sf, command, data, size) : 0;
}

sf_count_t sf_readf_float(SNDFILE* sf, float* frames, sf_count_t count)
{
    static const auto f = find<decltype(&sf_readf_float)>(sndfile_library(), "sf_readf_float");
    return f ? f(sf, frames, count) : -1;
}

sf_count_t sf_write_short(SNDFILE* sf, const short* items, sf_count_t count)
{
    static const auto f = find<decltype(&sf_write_short)>(sndfile_library(), "sf_write_short");
    return f ? f(sf, items, count) : 0;
}

int sf_error(SNDFILE* sf)
{
    static const auto f = find<decltype(&sf_error)>(sndfile_library(), "sf_error");
    return f ? f(sf) : SF_ERR_UNRECOGNISED_FORMAT;
}

const char* sf_strerror(SNDFILE* sf)
{
    static const auto f = find<decltype(&sf_strerror)>(sndfile_library(), "sf_strerror");
    return f ? f(sf) : NO_SNDFILE;
}

soxr_io_spec_t soxr_io_spec(soxr_datatype_t in, soxr_datatype_t out)
{
    static const auto f = find<decltype(&soxr_io_spec)>(soxr_library(), "soxr_io_spec");
    return f ? f(in, out) : soxr_io_spec_t{};
}

soxr_quality_spec_t soxr_quality_spec(unsigned long recipe, unsigned long flags)
{
    static const auto f = find<decltype(&soxr_quality_spec)>(soxr_library(), "soxr_quality_spec");
    return f ? f(recipe, flags) : soxr_quality_spec_t{};
}

soxr_runtime_spec_t soxr_runtime_spec(unsigned threads)
{
    static const auto f = find<decltype(&soxr_runtime_spec)>(soxr_library(), "soxr_runtime_spec");
    return f ? f(threads) : soxr_runtime_spec_t{};
}

soxr_t soxr_create(double in_rate, double out_rate, unsigned channels, soxr_error_t* error, const soxr_io_spec_t* io,
                   const soxr_quality_spec_t* quality, const soxr_runtime_spec_t* runtime)
{
    static const auto f = find<decltype(&soxr_create)>(soxr_library(), "soxr_create");
    if (f) return f(in_rate, out_rate, channels, error, io, quality, runtime);
    if (error) *error = NO_SOXR;
    return nullptr;
}

soxr_error_t soxr_process(soxr_t resampler, soxr_in_t in, size_t in_count, size_t* in_done, soxr_out_t out,
                          size_t out_count, size_t* out_done)
{
    static const auto f = find<decltype(&soxr_process)>(soxr_library(), "soxr_process");
    return f ? f(resampler, in, in_count, in_done, out, out_count, out_done) : NO_SOXR;
}

void soxr_delete(soxr_t resampler)
{
    static const auto f = find<decltype(&soxr_delete)>(soxr_library(), "soxr_delete");
    if (f) f(resampler);
}

}   // extern "C"
