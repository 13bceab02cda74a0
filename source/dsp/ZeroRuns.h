#pragma once

#include <cstdint>
#include <cstring>

/** Whether n floats (n >= 0) are all +0, told from their bits. -0 counts as
    sound: silence computed from +0 gives +0, and a stage that skips its work
    for silence must leave exactly what the computation would have left.
    The last sample is looked at first, so a block with sound in it costs
    almost nothing; the rest is a plain OR that compilers vectorise.
*/
inline bool AllPositiveZeros (const float* x, int n) noexcept
{
    if (n <= 0)
        return true;
    uint32_t any;
    std::memcpy (&any, x + n - 1, sizeof any);
    if (any != 0)
        return false;
    for (int k = 0; k < n - 1; ++k)
    {
        uint32_t bits;
        std::memcpy (&bits, x + k, sizeof bits);
        any |= bits;
    }
    return any == 0;
}
