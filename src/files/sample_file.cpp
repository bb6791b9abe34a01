#include "files/sample_file.h"

#include <algorithm>

#include "files/sample_decode.h"
#include "files/wav_header.h"
#include "machine/machine.h"

namespace {
long read_from_handle(void* handle, uint8_t* into, long count)
{
    return dos::read(*static_cast<int*>(handle), into, count);
}
}   // namespace

SampleRead read_sample(int handle, long size, LoadPlan raw)
{
    SampleRead r;
    FileBytes file;
    file.size = size;
    file.read_more = read_from_handle;
    file.context = &handle;
    if (!file_bytes_up_to(file, SIGNATURE_BYTES)) return r;

    if (container_signature(file.bytes.data(), file.bytes.size())) {
        Decoded d = decode_container(file);
        if (!d.ok) {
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

    if (!file_bytes_up_to(file, raw.header + raw.samples)) return r;
    r.outcome = SampleRead::ok;
    r.header.assign(file.bytes.begin(), file.bytes.begin() + raw.header);
    r.samples.assign(file.bytes.begin() + raw.header, file.bytes.begin() + raw.header + raw.samples);
    return r;
}
