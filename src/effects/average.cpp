#include "effects/sample_effects.h"

int trunc_limit(long double v)
{
    long t = static_cast<long>(v);   // toward zero
    if (t < 0)
        return 0;
    if (t > 255)
        return 255;
    return static_cast<int>(t);
}

uint8_t average(uint8_t a, uint8_t b)
{
    long double v = (a - 128) * 0.5L + (b - 128) * 0.5L + 128.0L;
    return static_cast<uint8_t>(trunc_limit(v));
}
