/*
 * Maps the configured extension to a save form, and a form to the message that refuses it.
 */
#include "files/forms/save_form.h"

#include "files/forms/wav_header.h"

namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_letters(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (upper(*a) != upper(*b)) return false;
    // The loop stops where the shorter text ends; this last comparison rejects a mere prefix, so
    // "AI" does not match "AIF".
    return *a == *b;
}
}   // namespace

SaveForm save_form(const char* extension)
{
    // WAV is tested by exact case and is not in the table below, so "wav" ends up raw.
    if (saves_as_wav(extension)) return SaveForm::wav;
    struct Named {
        const char* extension;
        SaveForm form;
    };
    for (Named n : {Named{"AIF", SaveForm::aiff}, Named{"FLA", SaveForm::flac}, Named{"OGG", SaveForm::ogg},
                    Named{"MP3", SaveForm::mp3}})
        if (same_letters(extension, n.extension)) return n.form;
    return SaveForm::raw;
}

const char* save_refusal(SaveForm form)
{
    switch (form) {
    case SaveForm::ogg: return "OGG files are read-only here: save as WAV";
    case SaveForm::mp3: return "MP3 files are read-only here: save as WAV";
    case SaveForm::raw:
    case SaveForm::wav:
    case SaveForm::aiff:
    case SaveForm::flac: break;
    }
    return nullptr;
}
