/*
 * Declares the interactive save, which shows a failure on screen and returns nothing.
 */
#pragma once
void save_file();
