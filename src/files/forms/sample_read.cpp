#include "files/forms/sample_read.h"

#include <algorithm>
#include <new>

#include "files/forms/save_form.h"
#include "files/forms/wav_header.h"

namespace {
LoadPlan plan_for(const ReadRules& rules, long size, bool wav)
{
    return rules.taking == ReadRules::load ? plan_load(size, wav) : plan_mix(size, wav, rules.length);
}

// The header, then the sample bytes, as `raw` plans them.
SampleRead read_raw(FileBytes& file, LoadPlan raw)
{
    SampleRead r;
    r.header.resize(static_cast<std::size_t>(raw.header));
    r.samples.resize(static_cast<std::size_t>(raw.samples));
    if (!read_all(file, 0, r.header.data(), raw.header) || !read_all(file, raw.header, r.samples.data(), raw.samples))
        return {};
    r.outcome = SampleRead::ok;
    return r;
}

// ZEB's own form: a WAV file as loading and the mixer read one (without a
// word about what the limit leaves out, as for any raw file), no further
// than its data chunk.
SampleRead read_own_form(FileBytes& file, const ReadRules& rules, const uint8_t* header)
{
    LoadPlan plan = plan_for(rules, file.size, true);
    const long declared = own_form_declared(header);
    const long data = declared < 0 ? file.size - WAV_HEADER_SIZE : std::min(declared, file.size - WAV_HEADER_SIZE);
    plan.samples = std::min(plan.samples, data);
    return read_raw(file, plan);
}

SampleRead read_or_throw(FileBytes& file, const ReadRules& rules)
{
    SampleRead r;
    uint8_t head[WAV_HEADER_SIZE];
    const long got = read_bytes(file, 0, head, WAV_HEADER_SIZE);
    if (file.failed || got < std::min(WAV_HEADER_SIZE, file.size)) return r;
    if (got == WAV_HEADER_SIZE && own_form_header(head)) return read_own_form(file, rules, head);

    if (container_signature(head, static_cast<std::size_t>(std::min(got, SIGNATURE_BYTES)))) {
        Decoded d = decode_container(file);
        if (!d.ok) {
            if (file.failed || d.reason.empty()) return r;
            // A raw sample's first bytes can be anything.
            if (rules.raw_fallback) return read_raw(file, plan_for(rules, file.size, rules.wav));
            r.outcome = SampleRead::undecodable;
            r.reason = d.reason;
            return r;
        }
        r.outcome = SampleRead::ok;
        r.decoded = true;
        r.cut = d.cut;
        r.samples = std::move(d.samples);
        // The header of the sample as it is now held, as a save writes it.
        const auto h = wav_header_bytes(static_cast<uint16_t>(r.samples.size()));
        r.header.assign(h.begin(), h.end());
        return r;
    }
    return read_raw(file, plan_for(rules, file.size, rules.wav));
}
}   // namespace

ReadRules read_rules(ReadRules::Taking taking, long length, const char* extension)
{
    return {taking, length, loads_as_wav(extension), save_form(extension) == SaveForm::raw};
}

SampleRead read_sample_bytes(FileBytes& file, const ReadRules& rules)
{
    try {
        if (!prepare_window(file)) throw std::bad_alloc();
        return read_or_throw(file, rules);
    } catch (const std::bad_alloc&) {
        SampleRead r;
        r.outcome = SampleRead::undecodable;
        r.reason = NO_MEMORY_REASON;
        return r;
    }
}
