/*
 * Turns a sample file into samples and a header, choosing by its first bytes between decoding and
 * a raw read. The raw path takes its byte counts from the LoadPlan, which the decoding path
 * ignores. Running out of memory on either path becomes an undecodable outcome instead of an
 * exception.
 */
#include "files/sample_read.h"

#include <algorithm>
#include <new>

#include "files/wav_header.h"

namespace {
SampleRead read_or_throw(FileBytes& file, LoadPlan raw)
{
    SampleRead r;
    uint8_t head[SIGNATURE_BYTES];
    const long got = read_bytes(file, 0, head, SIGNATURE_BYTES);
    // A file shorter than the signature may pass if all of it arrived: 5 bytes are enough from a
    // 5-byte file. Otherwise the outcome stays unreadable.
    if (file.failed || got < std::min(SIGNATURE_BYTES, file.size)) return r;

    if (container_signature(head, static_cast<std::size_t>(got))) {
        Decoded d = decode_container(file);
        if (!d.ok) {
            // An empty reason stands for a failed read, which stays unreadable.
            if (!file.failed && !d.reason.empty()) {
                r.outcome = SampleRead::undecodable;
                r.reason = d.reason;
            }
            return r;
        }
        r.outcome = SampleRead::ok;
        r.decoded = true;
        r.cut = d.cut;
        r.samples = std::move(d.samples);
        if (d.own_form) {
            r.header.resize(WAV_HEADER_SIZE);
            if (!read_all(file, 0, r.header.data(), WAV_HEADER_SIZE)) return {};
        } else {
            // The header of the sample as it is now held, as a save writes it.
            const auto h = wav_header_bytes(static_cast<uint16_t>(r.samples.size()));
            r.header.assign(h.begin(), h.end());
        }
        return r;
    }

    r.header.resize(static_cast<std::size_t>(raw.header));
    r.samples.resize(static_cast<std::size_t>(raw.samples));
    // A failed read returns a fresh result, so partly filled buffers never reach the caller.
    if (!read_all(file, 0, r.header.data(), raw.header) || !read_all(file, raw.header, r.samples.data(), raw.samples))
        return {};
    r.outcome = SampleRead::ok;
    return r;
}
}   // namespace

SampleRead read_sample_bytes(FileBytes& file, LoadPlan raw)
{
    try {
        if (!prepare_window(file)) throw std::bad_alloc();
        return read_or_throw(file, raw);
    } catch (const std::bad_alloc&) {
        SampleRead r;
        r.outcome = SampleRead::undecodable;
        r.reason = NO_MEMORY_REASON;
        return r;
    }
}
