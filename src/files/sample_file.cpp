/*
 * Gives the sample reader access to an open DOS file through a callback that seeks before each
 * read.
 */
#include "files/sample_file.h"

#include "machine/machine.h"

namespace {
long read_from_handle(void* handle, long pos, uint8_t* into, long count)
{
    const int h = *static_cast<int*>(handle);
    if (dos::seek(h, pos, dos::SEEK_FROM_START) != pos) return -1;
    return dos::read(h, into, count);
}
}   // namespace

SampleRead read_sample(int handle, long size, const ReadRules& rules)
{
    FileBytes file;
    file.size = size;
    file.read_at = read_from_handle;
    // Points at this call's own parameter, so `file` must not outlive it.
    file.context = &handle;
    return read_sample_bytes(file, rules);
}
