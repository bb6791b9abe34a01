// The wait for the Sound Blaster DSP to take a write (bit 7 of base + 0Ch
// clear). Bounded, so that a port where no DSP answers cannot hang the
// program: after DSP_WAIT_LIMIT status reads it gives up (false) and the
// caller skips that write.
#pragma once
#include <cstdint>

constexpr int DSP_WAIT_LIMIT = 1000;

bool wait_dsp_ready(uint16_t write_port);
