#pragma once

/** Four-lane float and int vectors for the per-sample loops of the chorus and
    the reverb, as GCC/Clang vector extensions: SSE2 on x86-64 (the baseline,
    so nothing needs dispatching), NEON on ARM.

    Every lane does exactly the single-precision operation the scalar code
    does, in the same order, so four samples (or four lines) computed side by
    side give the very same bits as one at a time.
*/

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vec
{
typedef float F4 __attribute__ ((vector_size (16)));
typedef int32_t I4 __attribute__ ((vector_size (16)));

inline F4 Load (const float* p) noexcept
{
    F4 v;
    std::memcpy (&v, p, sizeof v);
    return v;
}
inline void Store (float* p, F4 v) noexcept { std::memcpy (p, &v, sizeof v); }
inline F4 Splat (float x) noexcept { return F4 { x, x, x, x }; }
inline I4 SplatInt (int32_t x) noexcept { return I4 { x, x, x, x }; }
inline I4 Iota() noexcept { return I4 { 0, 1, 2, 3 }; }

inline I4 Bits (F4 v) noexcept { return (I4) v; } // same bits, other lane type
inline F4 FromBits (I4 v) noexcept { return (F4) v; }

/** Lane-wise mask ? a : b, for masks from vector comparisons (all bits set or none). */
inline F4 Select (I4 mask, F4 a, F4 b) noexcept { return FromBits ((mask & Bits (a)) | (~mask & Bits (b))); }
inline I4 Select (I4 mask, I4 a, I4 b) noexcept { return (mask & a) | (~mask & b); }

inline F4 Abs (F4 v) noexcept { return FromBits (Bits (v) & SplatInt (0x7fffffff)); }

/** Conversion towards zero, as static_cast<int> for values that fit. */
inline I4 Truncate (F4 v) noexcept
{
#if defined(__SSE2__)
    return (I4) _mm_cvttps_epi32 ((__m128) v);
#else
    I4 r;
    for (int i = 0; i < 4; ++i)
        r[i] = std::fabs (v[i]) < 2147483520.0f ? static_cast<int32_t> (v[i]) : INT32_MIN;
    return r;
#endif
}

inline F4 ToFloat (I4 v) noexcept { return __builtin_convertvector(v, F4); }

/** True when every lane of a comparison mask is set. */
inline bool AllTrue (I4 mask) noexcept
{
#if defined(__SSE2__)
    return _mm_movemask_ps ((__m128) mask) == 0xf;
#else
    return (mask[0] & mask[1] & mask[2] & mask[3]) != 0;
#endif
}

/** std::floor, lane by lane and bit for bit (signed zeros, NaN and the
    already-integral values from 2^23 up included), with SSE2 only: the
    rounding instruction needs SSE4.1, and calling floorf per lane would cost
    more than the rest of the loop.
*/
inline F4 Floor (F4 v) noexcept
{
    // Phases, the usual input, are never negative: there truncation is the
    // floor (the sign bit's test keeps -0 for the general way).
    if (AllTrue ((Bits (v) >= 0) & (v < 8388608.0f)))
        return ToFloat (Truncate (v));
    const F4 t = ToFloat (Truncate (v));
    const F4 down = Select (t > v, t - 1.0f, t);                                      // trunc rounds negatives up
    const F4 signedDown = FromBits (Bits (down) | (Bits (v) & SplatInt (INT32_MIN))); // floor (-0) is -0
    return Select (Abs (v) < 8388608.0f, signedDown, v);
}
} // namespace vec
