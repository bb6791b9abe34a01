/*
 * Declares the blocking playback call, which returns once stop_play is set.
 */
#pragma once
void play_sample();
