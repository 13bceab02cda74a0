#pragma once

#include <cstdint>
#include <cstring>

/** The largest power of two not above x (a positive normal double): x with
    its mantissa cleared. Two numbers share a power-of-two range [b, 2b)
    exactly when this gives the same b for both. */
inline double PowerOfTwoAtOrBelow (double x) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    bits &= 0x7ff0000000000000ull;
    double result;
    std::memcpy (&result, &bits, sizeof result);
    return result;
}
