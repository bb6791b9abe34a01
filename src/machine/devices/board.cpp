#include "machine/devices/board.h"

Board::Board(Clock::Pace pace, const BoardOptions& o)
    : clock(pace), interrupts(o.foreign_tick_handler, o.memory_manager), timer(ports), port61(ports),
      lpt1(ports, ParallelPort::kLpt1), lpt2(ports, o.lpt2 ? ParallelPort::kLpt2 : 0),
      sound_blaster(ports, o.sound_blaster_port), sound(clock, timer, lpt1, lpt2, sound_blaster),
      ticks(clock, interrupts, timer)
{
    // The timeline's catching up runs the ticks due, then renders the
    // sound up to the present.
    clock.set_runner([this](uint64_t target) {
        ticks.run_until(target);
        sound.render_to(clock.cycles());
    });
}
