// The mouse driver (interrupt 33h). The position follows the host pointer
// 1:1 in screen pixels, kept inside the ranges of functions 7 and 8. The
// ranges and function 4 move this position only: the host pointer is never
// held at a range's edge, and the host is asked to bring it along when the
// program places the pointer (on_warp), which a window does only while the
// user works in it.
//
// Pacing of function 3: it answers at once when anything changed since the
// last read (position, buttons, a key arrived). Otherwise it waits, in one
// sleep that input ends at once: 1 ms while no button is held, or, while
// the machine rests (the rest check: a real pace, a still picture, no
// program handler on the timer), until input comes; while a button is
// held, until the next repeat moment (400 ms after the press, then every
// 50 ms).
// A click thus acts once, a held button repeats like a key, and drags stay
// immediate. A press and release that both fall between two reads are
// still reported: the press once, then the release.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "machine/clock.h"
#include "machine/input/input_activity.h"
#include "machine/machine.h"
#include "machine/machine_config.h"

class Mouse {
public:
    static constexpr double POLL_WAIT = 0.001;   // machine seconds
    static constexpr double REPEAT_DELAY = 0.400;
    static constexpr double REPEAT_INTERVAL = 0.050;

    Mouse(Clock& clock, const MachineConfig& config, InputActivity& activity);

    // Program side: the driver functions.
    int reset(int* buttons);                       // fn 0
    void show_cursor();                            // fn 1
    void hide_cursor();                            // fn 2
    mouse::Status status();                        // fn 3, paced
    void set_position(int x, int y);               // fn 4
    void set_horizontal_range(int min, int max);   // fn 7
    void set_vertical_range(int min, int max);     // fn 8

    // Host side (any thread).
    void host_motion(int x, int y);
    void host_buttons(int mask);   // bit 0 left, bit 1 right
    // Called on the program thread when the program moves the pointer (fn 4,
    // reset, a range that pulls it in), so that the host pointer may follow.
    // Host motion outside the ranges never calls it.
    void on_warp(std::function<void(int x, int y)> hook);
    // Program thread: whether a quiet poll may wait for input alone.
    void set_rest_check(std::function<bool()> check) { rest_check_ = std::move(check); }

    // The driver's own cursor, for the host to draw over the picture.
    struct Cursor {
        bool visible;
        int x, y;
    };
    Cursor cursor() const;
    // Rises whenever cursor() may differ.
    uint64_t cursor_changes() const { return cursor_changes_.load(std::memory_order_acquire); }
    // The same, read under the driver's lock: a change that this read does
    // not count is made after it.
    uint64_t cursor_changes_made() const;

    // The ranges and the position, set aside while the machine runs a
    // routine of the program and put back after it (the pointer placed
    // there again, as function 4 places it).
    struct DriverState {
        int min_x, max_x, min_y, max_y, x, y;
    };
    DriverState driver_state() const;
    void set_driver_state(const DriverState& state);

private:
    struct Report {
        int buttons, x, y;
        bool operator==(const Report&) const = default;
    };
    Report report_locked() const;
    bool place_locked(int x, int y);   // clamped into the ranges; false when it stays
    void warp(int x, int y);

    Clock& clock_;
    InputActivity& activity_;
    const bool present_;
    const int max_y_;
    mutable std::mutex mutex_;
    std::function<void(int, int)> warp_hook_;
    std::function<bool()> rest_check_;
    int x_ = 0, y_ = 0;   // the program's pointer, inside the ranges
    int min_x_ = 0, max_x_ = 639, min_y_ = 0, range_max_y_ = 479;
    int buttons_ = 0;     // held now
    int pressed_ = 0;     // pressed since the last read
    bool dirty_ = true;   // host input since the last read
    Report last_{0, 0, 0};
    uint64_t keys_seen_ = 0;
    uint64_t next_repeat_ = 0;                  // cycles
    int cursor_level_ = -1;                     // visible at 0, as the driver counts
    std::atomic<uint64_t> cursor_changes_{0};   // read without the lock
};
