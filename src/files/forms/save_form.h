// What a save writes, decided by the configured extension.
#pragma once

// raw: the sample bytes alone; wav: ZEB's 44-byte header and the bytes;
// aiff, flac: an 8-bit sound file made by libsndfile; ogg, mp3: formats
// that are only read, never written.
enum class SaveForm { raw, wav, aiff, flac, ogg, mp3 };

// WAV as loading decides it (the exact extension "WAV"); AIF, FLA, OGG and
// MP3 without regard to case; anything else is raw.
SaveForm save_form(const char* extension);

// Why a save in `form` is refused, or nullptr when it is written.
const char* save_refusal(SaveForm form);
