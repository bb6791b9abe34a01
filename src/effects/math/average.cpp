#include "effects/math/average.h"

namespace {
struct AverageTable {
    uint8_t v[256][256];
};

constexpr AverageTable make_table()
{
    AverageTable t{};
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) t.v[a][b] = average_formula(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
    return t;
}

// In the program's read-only data, so that no run spends its start on it.
constexpr AverageTable table = make_table();
}   // namespace

const uint8_t (&average_table)[256][256] = table.v;
