#include "files/critical_error.h"

#include "machine/machine.h"

// Every critical error becomes a plain failure of the DOS call that met
// it; the caller then deals with that failure like any other.
void error_handler() { dos::hardretn(-1); }
