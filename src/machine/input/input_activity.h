// What the program's input polling has seen: host input events on one side,
// the program's polls that found nothing new on the other. Shared by the
// keyboard and the mouse driver; the scripted host uses it to know when the
// program has taken in the last input and is waiting for more.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class InputActivity {
public:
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

    // Quiet polls since the last input event or repeat answer.
    uint64_t idle_polls() const;
    // Waits (host time) until idle_polls() reaches `polls`; false when the
    // time ran out or `give_up` (checked every few ms) said so.
    bool wait_idle(uint64_t polls, double timeout_seconds, const std::function<bool()>& give_up = {});

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    uint64_t key_events_ = 0;
    uint64_t quiet_ = 0;
};
