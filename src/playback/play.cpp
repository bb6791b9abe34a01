// Plays the whole sample once: the timer reprogrammed to the sample rate,
// an output routine on vector 1Ch, the play marker flickering meanwhile,
// and afterwards timer, vector, clock and speaker put back.
#include "playback/play.h"

#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "machine/machine.h"
#include "playback/dsp_wait.h"
#include "playback/output_routines.h"

namespace {
constexpr int TICK_VECTOR = 0x1C;
}

void play_sample()
{
    wait_for_release();
    dos::Time tod = dos::get_time();

    outportb(0x43, 0x34);
    outportb(0x40, static_cast<uint8_t>(timer_speed & 0xFF));
    outportb(0x40, 0);

    if (lpt1 != 0) outportb(lpt1 + 2, 0);
    play_ptr = 0;
    stop_play = 0;

    Vector old_intr = getvect(TICK_VECTOR);
    disable();
    switch (dac_mode) {
    case 0:
    case 1:
        lpt = dac_mode == 0 ? lpt1 : lpt2;
        setvect(TICK_VECTOR, lpt_dac_0_1);
        break;
    case 2:
    case 3:
        lpt = dac_mode == 2 ? lpt1 : lpt2;
        setvect(TICK_VECTOR, lpt_dac_2_3);
        break;
    case 4: setvect(TICK_VECTOR, lpt_dac_4); break;
    case 5:
        if (sb_port != 0) {
            uint16_t write_port = static_cast<uint16_t>(sb_port + 0x0C);
            if (wait_dsp_ready(write_port)) outportb(write_port, 0xD1);
        }
        setvect(TICK_VECTOR, lpt_dac_5);
        break;
    default:
        // No routine for an unknown device: the sample ends at once.
        stop_play = 1;
        break;
    }
    enable();

    gfx::set_color(15);
    gfx::set_write_mode(gfx::XOR_PUT);
    while (stop_play == 0) {
        unsigned play_pos = play_ptr;
        position_routine(4, play_pos);
        position_routine(4, play_pos);
    }
    gfx::set_write_mode(gfx::COPY_PUT);

    dos::set_time(tod);
    disable();
    setvect(TICK_VECTOR, old_intr);
    enable();

    outportb(0x43, 0x34);
    outportb(0x40, 0xFF);
    outportb(0x40, 0xFF);

    uint8_t portb = inportb(0x61);
    outportb(0x61, portb & ~0x03);

    if (sb_port != 0 && dac_mode == 5) {
        uint16_t write_port = static_cast<uint16_t>(sb_port + 0x0C);
        if (wait_dsp_ready(write_port)) outportb(write_port, 0xD3);
    }
}
