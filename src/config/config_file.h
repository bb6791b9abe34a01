/*
 * Loads or saves the settings, then tries to enter the sample directory.
 */
#pragma once
void auto_config();
void write_config();
