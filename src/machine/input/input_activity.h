// What the program's input polling has seen: host input events on one side,
// the program's polls that found nothing new on the other. Shared by the
// keyboard and the mouse driver; the scripted host uses it to know when the
// program has taken in the last input and is waiting for more.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class Clock;

class InputActivity {
public:
    explicit InputActivity(const Clock& clock) : clock_(clock) {}

    // Host side: any input that reached a driver (pointer, buttons, key, Shift).
    void input_event(bool is_key = false);
    uint64_t key_events() const;

    // Program side. A poll that found nothing new counts once, and every
    // further slice (about 1 ms of machine time) it spends waiting for input
    // counts again. An answer given because a held button reached its
    // repeat moment restarts the count: the program acts on it.
    // Call while holding the lock of the device whose state the poll found
    // unchanged; the host reports its input after updating that state, so
    // a quiet poll is never counted after an input it did not see.
    void quiet_poll();
    // The same for a poll that also saw no key arrive since `keys_seen`;
    // false (and nothing counted) when one did.
    bool quiet_poll(uint64_t keys_seen);
    void repeat_answered();
    // A poll that waits for input in one sleep from `start` (cycles): each
    // whole `slice` of machine time it has waited counts as one more quiet
    // poll, as if it had polled again. end_wait() when the sleep is over.
    void begin_wait(uint64_t start, uint64_t slice);
    void end_wait();
    // begin_wait() and end_wait() around one sleep.
    class Waiting {
    public:
        Waiting(InputActivity& a, uint64_t start, uint64_t slice) : a_(a) { a_.begin_wait(start, slice); }
        ~Waiting() { a_.end_wait(); }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        InputActivity& a_;
    };

    // Quiet polls since the last input event or repeat answer.
    uint64_t idle_polls() const;
    // Waits (host time) until idle_polls() reaches `polls`; false when the
    // time ran out or `give_up` (checked every few ms) said so.
    bool wait_idle(uint64_t polls, double timeout_seconds, const std::function<bool()>& give_up = {});

private:
    uint64_t idle_polls_locked() const;

    const Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    uint64_t key_events_ = 0;
    uint64_t quiet_ = 0;
    bool waiting_ = false;
    uint64_t wait_start_ = 0, wait_slice_ = 1;
};
