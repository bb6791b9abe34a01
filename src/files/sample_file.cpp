/*
 * Lends an open DOS handle to read_sample_bytes() as a FileBytes, so bytes are fetched only as
 * they are asked for.
 */
#include "files/sample_file.h"

#include "machine/machine.h"

namespace {
long read_from_handle(void* handle, uint8_t* into, long count)
{
    return dos::read(*static_cast<int*>(handle), into, count);
}
}   // namespace

SampleRead read_sample(int handle, long size, LoadPlan raw)
{
    FileBytes file;
    file.size = size;
    file.read_more = read_from_handle;
    file.context = &handle;
    return read_sample_bytes(file, raw);
}
