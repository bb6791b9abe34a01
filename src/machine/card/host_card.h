// The host's sound card as the machine holds it: opened for playback,
// started and stopped by the card pace (pace/sound_card.h), closed at the
// end. Two kinds: the sound server's own playback stream (pulse_card.h) and
// SDL's audio (sdl_audio.h).
#pragma once
#include <memory>
#include <string>

#include "machine/pace/sound_card.h"

class AudioRing;

class HostCard : public SoundCard {
public:
    virtual ~HostCard() = default;
    // Opens the card and starts it; false when there is none, error() says why.
    virtual bool open() = 0;
    virtual void close() = 0;
    // A card with no listener (SDL's disk driver, which writes a file).
    virtual bool to_file() const { return false; }
    virtual const std::string& error() const = 0;
    // What the system granted the threads that carry the card's blocks.
    virtual std::string thread_priority() const = 0;
    // Which card this is ("the sound server's stream", "SDL driver alsa").
    virtual std::string name() const = 0;
};

// The card a playback uses, opened. SDL_AUDIODRIVER unset: the sound
// server's own stream where a PulseAudio server (or PipeWire's) answers,
// else SDL's first driver that works; SDL_AUDIODRIVER set: SDL's driver of
// that name. Null when there is no card; `error` then says why.
std::unique_ptr<HostCard> open_host_card(AudioRing& ring, std::string& error);
