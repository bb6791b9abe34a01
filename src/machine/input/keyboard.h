// The BIOS keyboard: a buffer of keystrokes fed by the host, read by the
// program as ASCII codes, or 0 and then the scan code for extended keys.
// The Shift keys show in the shift-state byte of the BIOS data area.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>

#include "machine/bios/bios_data.h"
#include "machine/clock.h"
#include "machine/input/input_activity.h"

class Keyboard {
public:
    static constexpr std::size_t CAPACITY = 32;   // keystrokes beyond this are dropped

    Keyboard(Clock& clock, BiosData& bios);

    // Host side (any thread).
    void host_key(int ascii, int scan = 0);   // ascii 0 with a scan code: an extended key
    void host_shift(bool left, bool right);

    // Program side. key_available() waits about 1 ms when nothing is waiting
    // (so polling loops do not burn a core) and answers at once otherwise.
    bool key_available();
    int read_key();   // waits for a key when none is waiting
    void clear();     // drops every waiting key

    InputActivity& activity() { return activity_; }

private:
    struct Stroke {
        uint8_t ascii;
        uint8_t scan;
    };
    bool waiting_locked() const { return pending_scan_ >= 0 || !buffer_.empty(); }

    Clock& clock_;
    BiosData& bios_;
    InputActivity activity_;
    std::mutex mutex_;
    std::deque<Stroke> buffer_;
    int pending_scan_ = -1;   // second half of an extended key already read once
    bool shift_left_ = false, shift_right_ = false;
};
