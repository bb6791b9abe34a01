/*
 * Keeps a separate copy of the sample so that unsaved changes are found by comparing bytes, not by
 * tracking edits.
 */
#include "core/state/stored_sample.h"

#include <cstring>
#include <vector>

#include "core/state/state.h"

namespace {
// Tells a remembered empty sample from nothing remembered at all.
bool remembered = false;
std::vector<uint8_t> stored;   // the samples, length of them
}   // namespace

void remember_stored_sample()
{
    stored.assign(smp_wave, smp_wave + length);
    remembered = true;
}

bool sample_unsaved()
{
    if (!remembered || smp_wave == nullptr) return false;
    return stored.size() != length || (length != 0 && std::memcmp(stored.data(), smp_wave, length) != 0);
}

void forget_stored_sample()
{
    remembered = false;
    stored.clear();
}
