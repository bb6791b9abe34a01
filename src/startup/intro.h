/*
 * Declares the start-up screen and the card search that fills sb_port.
 */
#pragma once
void intro();
void look_for_soundblaster();
