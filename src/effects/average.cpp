/*
 * Computes mix_formula once for each of the 65,536 byte pairs, so that a mix becomes one lookup in
 * average_table.
 */
#include "effects/truncate.h"

namespace {
struct AverageTable {
    uint8_t v[256][256];
    AverageTable()
    {
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) v[a][b] = mix_formula(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
    }
};
const AverageTable table;
}   // namespace

const uint8_t (&average_table)[256][256] = table.v;
