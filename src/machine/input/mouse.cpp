/*
 * Turns host pointer and button events into the paced answers a program gets when it polls the
 * mouse driver. Host calls change the shared state under mutex_, mark it dirty and then wake the
 * clock, which ends a sleep in status(). Program calls that place the pointer go through
 * place_locked(), release the lock, and pass the clamped position to warp(), which takes the same
 * non-recursive mutex itself.
 */
#include "machine/input/mouse.h"

#include <algorithm>
#include <utility>

// The start row depends on the display: 349 / 2 gives 174 on EGA, 479 / 2 gives 239 otherwise.
// max_y_ is declared before y_ and range_max_y_, so it is set before they use it.
Mouse::Mouse(Clock& clock, const MachineConfig& config, InputActivity& activity)
    : clock_(clock), activity_(activity), present_(config.mouse_present), max_y_(config.ega_display ? 349 : 479),
      x_(320), y_(max_y_ / 2), range_max_y_(max_y_)
{
}

int Mouse::reset(int* buttons)
{
    if (!present_) {
        if (buttons) *buttons = 0;
        return 0;
    }
    int x, y;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        min_x_ = 0;
        max_x_ = 639;
        min_y_ = 0;
        range_max_y_ = max_y_;
        cursor_level_ = -1;
        pressed_ = 0;
        // Comes after the ranges, which it clamps to, and also counts the cursor change made by
        // the new level.
        place_locked(320, max_y_ / 2);
        x = x_;
        y = y_;
    }
    warp(x, y);
    if (buttons) *buttons = 2;
    return -1;
}

void Mouse::show_cursor()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The level stops at 0, so extra shows are not saved up, while hides add up: after two hides
    // from 0 it takes two shows to see the cursor again.
    if (cursor_level_ < 0) ++cursor_level_;
    cursor_changes_.fetch_add(1, std::memory_order_release);
}

void Mouse::hide_cursor()
{
    std::lock_guard<std::mutex> lock(mutex_);
    --cursor_level_;
    cursor_changes_.fetch_add(1, std::memory_order_release);
}

// A left click pressed and released between polls gives 0 | 1 = 1. Once status() clears pressed_,
// the next report is 0, differs from last_, and so delivers the release at once.
Mouse::Report Mouse::report_locked() const { return {buttons_ | pressed_, x_, y_}; }

mouse::Status Mouse::status()
{
    if (!present_) {
        activity_.quiet_poll();
        clock_.sleep_for(POLL_WAIT);
        return {0, 0, 0};
    }
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t poll_wait = Clock::cycles_for(POLL_WAIT);
    const uint64_t interval = Clock::cycles_for(REPEAT_INTERVAL);
    uint64_t wait_end = 0;
    bool waiting = false, woken = false;
    for (;;) {
        // Read before the state: input that lands after this ends the sleep.
        const unsigned long wakes = clock_.wakes();
        Report r = report_locked();
        uint64_t keys = activity_.key_events();
        uint64_t now = clock_.cycles();
        bool held = (buttons_ & 3) != 0;
        bool answer = dirty_ || r != last_ || keys != keys_seen_;
        // Repeat moments that were missed merge into one answer: with one due at 400 ms and a poll
        // at 520 ms, next_repeat_ steps to 550 ms.
        if (!answer && held && now >= next_repeat_) {
            while (next_repeat_ <= now) next_repeat_ += interval;
            activity_.repeat_answered();
            answer = true;
        }
        // The end of the wait; a wait for input alone ends at any wake (an
        // end request, say, which the program takes between its polls).
        if (!answer && !held && waiting && (now >= wait_end || (wait_end == TimelinePace::kNever && woken)))
            answer = true;
        if (answer) {
            dirty_ = false;
            pressed_ = 0;
            last_ = r;
            keys_seen_ = keys;
            return {r.buttons, r.x, r.y};
        }
        if (!activity_.quiet_poll(keys)) continue;   // a key arrived just now
        // The end is fixed on the first pass, so a wake without news does not lengthen the wait.
        // rest_check_ runs with mutex_ held and must not call back into a method that locks it.
        if (!waiting) {
            waiting = true;
            wait_end = !held && rest_check_ && rest_check_() ? TimelinePace::kNever : now + poll_wait;
        }
        // One sleep until the answer is due: the end of the wait, or the
        // next repeat moment while a button is held; input ends it sooner.
        const uint64_t until = held ? next_repeat_ : wait_end;
        // Host calls need the mutex to deliver the input that ends this sleep.
        lock.unlock();
        {
            InputActivity::Waiting waiting_for_input(activity_, now, poll_wait);
            clock_.sleep_to(until, wakes);
        }
        woken = clock_.wakes() != wakes;
        lock.lock();
    }
}

// The caller holds mutex_ and has each minimum no greater than its maximum, as std::clamp
// requires.
bool Mouse::place_locked(int x, int y)
{
    x = std::clamp(x, min_x_, max_x_);
    y = std::clamp(y, min_y_, range_max_y_);
    const bool moved = x != x_ || y != y_;
    x_ = x;
    y_ = y;
    cursor_changes_.fetch_add(1, std::memory_order_release);
    return moved;
}

void Mouse::set_position(int x, int y)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        place_locked(x, y);
        x = x_;
        y = y_;
    }
    warp(x, y);
}

void Mouse::set_horizontal_range(int min, int max)
{
    if (min > max) std::swap(min, max);
    int x, y;
    bool moved;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        min_x_ = min;
        max_x_ = max;
        moved = place_locked(x_, y_);
        x = x_;
        y = y_;
    }
    // Narrowing the range to 400..600 with the pointer at 320 moves it to 400 and warps; a range
    // that already holds it leaves the host pointer alone.
    if (moved) warp(x, y);
}

void Mouse::set_vertical_range(int min, int max)
{
    if (min > max) std::swap(min, max);
    int x, y;
    bool moved;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        min_y_ = min;
        range_max_y_ = max;
        moved = place_locked(x_, y_);
        x = x_;
        y = y_;
    }
    if (moved) warp(x, y);
}

void Mouse::host_motion(int x, int y)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Motion beyond a range is dropped, as a driver drops it: the
        // position stops at the edge while the host pointer goes on. Such
        // motion still counts as input.
        const bool beyond = x < min_x_ || x > max_x_ || y < min_y_ || y > range_max_y_;
        if (!beyond && x == x_ && y == y_) return;
        place_locked(x, y);
        dirty_ = true;
    }
    activity_.input_event();
    clock_.wake();
}

void Mouse::host_buttons(int mask)
{
    mask &= 3;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (mask == buttons_) return;
        // Only a fresh press restarts the repeat delay: going from 1 to 3 gives 2, while releasing
        // from 3 to 1 gives 0 and keeps the running schedule.
        int newly = mask & ~buttons_;
        if (newly) next_repeat_ = clock_.cycles() + Clock::cycles_for(REPEAT_DELAY);
        pressed_ |= newly;
        buttons_ = mask;
        dirty_ = true;
    }
    activity_.input_event();
    clock_.wake();
}

void Mouse::on_warp(std::function<void(int, int)> hook)
{
    std::lock_guard<std::mutex> lock(mutex_);
    warp_hook_ = std::move(hook);
}

void Mouse::warp(int x, int y)
{
    std::function<void(int, int)> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hook = warp_hook_;
    }
    // Called on a copy without the lock, so the hook may use the mouse itself.
    if (hook) hook(x, y);
}

Mouse::Cursor Mouse::cursor() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    Report r = report_locked();
    return {present_ && cursor_level_ == 0, r.x, r.y};
}

uint64_t Mouse::cursor_changes_made() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return cursor_changes_.load(std::memory_order_acquire);
}

Mouse::DriverState Mouse::driver_state() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const Report r = report_locked();
    return {min_x_, max_x_, min_y_, range_max_y_, r.x, r.y};
}

// Buttons and the cursor level are not part of this state and stay as they are now.
void Mouse::set_driver_state(const DriverState& s)
{
    int x, y;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        min_x_ = s.min_x;
        max_x_ = s.max_x;
        min_y_ = s.min_y;
        range_max_y_ = s.max_y;
        place_locked(s.x, s.y);
        x = x_;
        y = y_;
    }
    warp(x, y);
}
