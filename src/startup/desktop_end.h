// The editor ended by the desktop. The window's close button asks first,
// with the editor's own "Waveform data will be lost!" box, when the sample
// differs from the one last loaded, saved or made at start-up, and NO goes
// back to where the user was. A signal, or an error the editor cannot go on
// after, keeps such a sample as a WAV file where the desktop keeps work for
// the user, and says where; the next start names it.
#pragma once
#include "machine/machine.h"

bool desktop_end(desktop::End why);   // the routine for desktop::on_end: true to end
void keep_unsaved_sample();           // kept when unsaved, with one line of console text naming it
void name_kept_before();              // what earlier runs kept, a line each, once
