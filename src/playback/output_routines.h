#pragma once
// Timer-tick routines, one per kind of output device (vector 1Ch).
void lpt_dac_0_1();
void lpt_dac_2_3();
void lpt_dac_4();
void lpt_dac_5();
