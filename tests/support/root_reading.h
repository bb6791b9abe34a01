// Test help: root reads and enters every directory, whatever its
// permissions. Giving up those two rights lets a test (or a fuzz target)
// meet a directory that cannot be read, as a user would. Capabilities are
// per thread: call this before starting the threads that must lose them.
#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// True when the calling thread can no longer read or enter a directory
// without permissions (also when it never could).
inline bool drop_root_reading()
{
    if (::geteuid() != 0) return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    const uint32_t reading = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective &= ~reading;   // both are below 32: in the first word
    data[0].permitted &= ~reading;
    data[0].inheritable &= ~reading;
    return ::syscall(SYS_capset, &header, data) == 0;
}
