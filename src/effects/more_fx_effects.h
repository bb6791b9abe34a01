// The effects of the second effect menu.
#pragma once

void noise();
void flange();
void limiter();
void distort();
void fade_out();
void tester();   // the Slewer
