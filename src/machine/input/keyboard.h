// The BIOS keyboard: a buffer of keystrokes fed by the host, read by the
// program as ASCII codes, or 0 and then the scan code for extended keys.
// The Shift keys show in the shift-state byte of the BIOS data area.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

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
    // Called on the program thread each time read_key() is about to wait
    // (and after each wake), where the machine takes requests of the host's.
    void on_wait(std::function<void()> hook) { wait_hook_ = std::move(hook); }
    void clear();   // drops every waiting key

    // The waiting keys, set aside while the machine runs a routine of the
    // program (which then finds none) and put back after it in place of
    // any typed meanwhile.
    struct Waiting {
        std::deque<std::pair<uint8_t, uint8_t>> keys;   // ascii, scan
        int pending_scan = -1;
    };
    Waiting set_aside();
    void put_back(const Waiting& waiting);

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
    std::function<void()> wait_hook_;
};
