/*
 * Declares the buffer menu's entry point and its preview drawing.
 */
#pragma once
void buffer_stuff();
void show_buffer();
