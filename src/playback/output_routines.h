#pragma once
// Timer-tick routines, one per kind of output device (vector 1Ch), named
// after the dac_mode codes they serve.
void lpt_dac_0_1();   // a DAC on LPT1 or on LPT2
void lpt_dac_2_3();   // a stereo DAC on LPT1 or on LPT2
void lpt_dac_4();     // a DAC on each port
void lpt_dac_5();     // the Sound Blaster, under the name of the parallel ports' routines
