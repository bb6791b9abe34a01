// What a sound device tells after a write that may change the level it
// puts out: the sound stream (sound_stream.h) renders up to that moment
// and takes the new level there.
#pragma once

class LevelListener {
public:
    virtual void level_written() = 0;

protected:
    ~LevelListener() = default;
};
