// A sound card as the card pace drives it: started when sound is due,
// stopped while the machine rests.
#pragma once

class SoundCard {
public:
    // Starts the device (its callback drains the ring); false when it
    // cannot be started.
    virtual bool start() = 0;
    virtual void stop() = 0;   // no callback runs once this returns

protected:
    ~SoundCard() = default;
};
