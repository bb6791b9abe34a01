// How far the machine's timeline may run, and how the program thread waits
// when it needs more: one object per kind of pace (host_pace.h,
// card_pace.h, script_pace.h), each with its horizon, its wait, its
// stall handling and its constants. The clock holds the pace in force.
#pragma once
#include <cstdint>
#include <limits>

class TimelinePace {
public:
    enum class Kind { host, card, script };
    // A wait with no bound of its own: until the program is woken (input,
    // a change of pace, power-off).
    static constexpr double kUntilWoken = std::numeric_limits<double>::infinity();
    // A moment never reached: a wait for it lasts until the program is woken.
    static constexpr uint64_t kNever = ~0ull >> 1;

    virtual ~TimelinePace() = default;

    // The kind in force now: a card that has stalled, or sleeps, paces by
    // the host clock and says so.
    virtual Kind kind() const = 0;
    // How far the present may go now (program thread; lock-free).
    virtual uint64_t horizon() const = 0;
    // Host seconds the program thread may sleep before the horizon reaches
    // `need` (a guess the clock checks again), or kUntilWoken. Not used by
    // the script pace, whose program parks.
    virtual double host_wait(uint64_t need) const = 0;
    // The batch: a blocked program thread sleeps until the horizon is this
    // far ahead, then runs it at once.
    virtual uint64_t batch() const = 0;
    // The pace comes in force with the timeline at `present`.
    virtual void begin(uint64_t present) = 0;
    // True while the pace needs the program thread back every batch (a
    // sound card playing sound from the ring); false when a sleep may last
    // as long as the program asked.
    virtual bool wants_batches() const { return false; }
    // Program thread, before the timeline moves: the pace's own upkeep.
    virtual void tend() {}
};
