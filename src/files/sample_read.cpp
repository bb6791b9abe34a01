/*
 * Picks the decoder or a raw read by the file's first bytes; the result starts out unreadable and
 * becomes ok only when everything it needs has arrived.
 */
#include "files/sample_read.h"

#include "files/wav_header.h"

SampleRead read_sample_bytes(FileBytes& file, LoadPlan raw)
{
    SampleRead r;
    if (!file_bytes_up_to(file, SIGNATURE_BYTES)) return r;

    if (container_signature(file.bytes.data(), file.bytes.size())) {
        Decoded d = decode_container(file);
        if (!d.ok) {
            // A failed read stays unreadable, without a reason; undecodable needs a reason from
            // the decoder.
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
            r.header.assign(file.bytes.begin(), file.bytes.begin() + WAV_HEADER_SIZE);
        } else {
            // The header of the sample as it is now held, as a save writes it.
            const auto h = wav_header_bytes(static_cast<uint16_t>(r.samples.size()));
            r.header.assign(h.begin(), h.end());
        }
        return r;
    }

    // With a header of 44 and 1000 samples, 1044 bytes must be there; one fewer and the file is
    // unreadable.
    if (!file_bytes_up_to(file, raw.header + raw.samples)) return r;
    r.outcome = SampleRead::ok;
    r.header.assign(file.bytes.begin(), file.bytes.begin() + raw.header);
    // Copied as stored: `decoded` stays false, so the caller can't take these for unsigned
    // samples.
    r.samples.assign(file.bytes.begin() + raw.header, file.bytes.begin() + raw.header + raw.samples);
    return r;
}
