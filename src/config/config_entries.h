// The entries of the configuration panel, each one action that returns
// to the panel's loop.
#pragma once

void path_config();     // sample drive and directory, chosen with the file chooser
void sample_config();   // PC / AMIGA samples, turning the sample in memory
void ext_config();      // the three-character extension editor
void dac_config();      // the device menu
void sb_config();       // the Sound Blaster port list
