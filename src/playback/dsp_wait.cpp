/*
 * Returns at the first clear busy bit, so a ready DSP costs one read.
 */
#include "playback/dsp_wait.h"

#include "machine/machine.h"

bool wait_dsp_ready(uint16_t write_port)
{
    for (int i = 0; i < DSP_WAIT_LIMIT; ++i)
        if ((inportb(write_port) & 0x80) == 0) return true;
    return false;
}
