// The effects of the FX menu, each a command over the whole sample.
#pragma once

void chorus();
void echo();
void reverse();
void smooth();
void clipping();
void amplitude();
void compress();
void expand();
