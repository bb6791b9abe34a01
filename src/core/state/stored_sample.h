// The sample as it stood when it was last loaded, saved or made at
// start-up: what the user would lose by ending now is any difference from it.
#pragma once

void remember_stored_sample();   // the sample store as it stands now
bool sample_unsaved();           // the store differs from it (false before anything was remembered)
void forget_stored_sample();     // nothing remembered (a fresh run)
