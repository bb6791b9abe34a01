// The run-time library's pseudo-random generator: seeded, 0 to 32,767.
#pragma once
#include <cstdint>

class Random {
public:
    void srand(unsigned seed) { state_ = seed; }
    int rand()
    {
        // A linear congruential step; the high bits are the better ones.
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_ = 1;
};
