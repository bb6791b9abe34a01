// The timer-tick routines: one sample byte out per tick, then the advance.
// A tick runs between two machine calls of the program, on its thread.
#include "playback/output_routines.h"

#include "core/state/state.h"
#include "machine/machine.h"
#include "playback/dsp_wait.h"

namespace {

// Common advance: step on, and at or past the end (no 16-bit wrap) stop.
void advance()
{
    unsigned next = static_cast<unsigned>(play_ptr) + step_rate;
    if (next >= length) {
        stop_play = 1;
        play_ptr = 0;
    } else {
        play_ptr = static_cast<uint16_t>(next);
    }
}

uint8_t current_byte() { return smp_wave[play_ptr]; }

}   // namespace

void lpt_dac_0_1()
{
    disable();
    if (lpt != 0) {
        outportb(lpt + 2, 0x00);
        outportb(lpt, current_byte());
        outportb(lpt + 2, 0x03);
    }
    advance();
    enable();
}

void lpt_dac_2_3()
{
    disable();
    if (lpt != 0) {
        outportb(lpt + 2, 0x00);
        outportb(lpt, current_byte());
    }
    if (stereo_toggle == 1) {
        if (lpt != 0) outportb(lpt + 2, 0x02);
        stereo_toggle = 0;
    } else {
        if (lpt != 0) outportb(lpt + 2, 0x01);
        stereo_toggle = 1;
    }
    advance();
    enable();
}

void lpt_dac_4()
{
    disable();
    if (stereo_toggle == 1) {
        if (lpt1 != 0) outportb(lpt1, current_byte());
        stereo_toggle = 0;
    } else {
        if (lpt2 != 0) outportb(lpt2, current_byte());
        stereo_toggle = 1;
    }
    advance();
    enable();
}

void lpt_dac_5()
{
    disable();
    if (sb_port != 0) {
        uint16_t write_port = static_cast<uint16_t>(sb_port + 0x0C);
        outportb(write_port, 0x10);
        if (wait_dsp_ready(write_port)) outportb(write_port, current_byte());
    }
    advance();
    enable();
}
