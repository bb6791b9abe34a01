// Reading a sample file through the DOS layer, for loading and for the
// mixer: a sound container is decoded, any other file is read raw.
#pragma once

#include "files/forms/load_rules.h"
#include "files/forms/sample_read.h"

// Reads the file open on `handle`, `size` bytes long, as read_sample_bytes()
// takes it.
SampleRead read_sample(int handle, long size, const ReadRules& rules);
