// The critical-error hook: a DOS call that meets a device failure (here:
// a floppy drive without a disk) calls the program's handler, which ends
// the error with hardretn(); the call then returns its failure result
// (-1). Without a handler the call fails as well: there is no text screen
// to ask the user on.
#include "machine/dos/dos_files.h"

void DosFiles::hardretn(int code)
{
    if (in_critical_) hardretn_code_ = code;
}

void DosFiles::critical_error()
{
    ++critical_errors_;
    if (handler_ == nullptr || in_critical_) return;   // a DOS call made by the handler itself just fails
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(in_critical_);
    hardretn_code_ = 0;
    handler_();
}
