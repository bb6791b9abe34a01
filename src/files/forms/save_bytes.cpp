/*
 * Builds a saved file in memory, either through the sound encoder or as an optional WAV header
 * followed by the unchanged sample bytes.
 */
#include "files/forms/save_bytes.h"

#include "files/forms/sample_encode.h"
#include "files/forms/wav_header.h"

bool save_bytes(SaveForm form, const uint8_t* samples, uint16_t count, std::vector<uint8_t>& out)
{
    out.clear();
    switch (form) {
    case SaveForm::aiff:
    case SaveForm::flac: return encode_sound(form, samples, count, out);
    case SaveForm::wav: {
        const auto header = wav_header_bytes(count);
        out.assign(header.begin(), header.end());
        break;
    }
    case SaveForm::raw: break;
    // `out` was cleared above, so a refused form leaves it empty.
    case SaveForm::ogg:
    case SaveForm::mp3: return false;
    }
    out.insert(out.end(), samples, samples + count);
    return true;
}
