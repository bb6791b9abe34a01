// The envelope patterns' tables: the five presets and the user pattern
// (synth/engine/patch_state.h holds them).
#pragma once

// Fills the preset tables and sets the user pattern to its default.
void set_envelope_tables();
