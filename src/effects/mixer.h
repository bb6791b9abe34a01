/*
 * Averages a file the user picks into the current sample.
 */
#pragma once
void mixer();
