#pragma once

#include <utility>

/** Orthonormal Hadamard transforms of 2, 4, 8 and 16 values, Sylvester order.

    Output k is the sum over j of +x_j or -x_j (minus when k AND j has an odd
    number of bits set), added in index order in single precision, then scaled
    so that the transform preserves the sum of squares and is its own inverse.
    That property is what lets a feedback network use it as its mixing matrix
    without changing the loop gain.

    Inputs are taken by value, so an output may alias an input variable.
*/

/** Scale sqrt(1/2), applied in double precision to the two float sums. */
void Hadamard2 (float x0, float x1, float& y0, float& y1);

/** Scale 0.5. */
void Hadamard4 (float x0, float x1, float x2, float x3, float& y0, float& y1, float& y2, float& y3);

/** Scale 0.35355338 (1/sqrt(8) in single precision). */
void Hadamard8 (float x0, float x1, float x2, float x3, float x4, float x5, float x6, float x7, float& y0, float& y1,
                float& y2, float& y3, float& y4, float& y5, float& y6, float& y7);

/** Scale of the sixteen-point transform, 1 / sqrt(16): exact in binary, so
    scaling the signed sums afterwards (HadamardSignedSums16) is the same
    transform.
*/
constexpr float hadamard16Scale = 0.25f;

/** Scale hadamard16Scale. */
void Hadamard16 (float x0, float x1, float x2, float x3, float x4, float x5, float x6, float x7, float x8, float x9,
                 float x10, float x11, float x12, float x13, float x14, float x15, float& y0, float& y1, float& y2,
                 float& y3, float& y4, float& y5, float& y6, float& y7, float& y8, float& y9, float& y10, float& y11,
                 float& y12, float& y13, float& y14, float& y15);

namespace hadamard_detail
{
constexpr bool OddBitCount (unsigned v)
{
    bool odd = false;
    for (; v != 0; v &= v - 1)
        odd = ! odd;
    return odd;
}

template <unsigned v>
constexpr bool kMinus = OddBitCount (v);

/** Row K's running sum continued by its terms From .. From + count - 1. */
template <unsigned K, unsigned From, typename V, unsigned... J>
__attribute__ ((always_inline)) inline void AddTerms (V& sum, const V* x,
                                                      std::integer_sequence<unsigned, J...>) noexcept
{
    ((sum = kMinus<K&(From + J)> ? sum - x[From + J] : sum + x[From + J]), ...);
}

/** Running sums of rows 0 .. 2N-1 over the first 2N terms, from those of rows
    0 .. N-1 over the first N: up to term N the sign pattern of row K is that
    of row K mod N.
*/
template <unsigned N, typename V, unsigned... K>
__attribute__ ((always_inline)) inline void Extend (const V* shorter, V* longer, const V* x,
                                                    std::integer_sequence<unsigned, K...>) noexcept
{
    ((longer[K] = shorter[K % N], AddTerms<K, N> (longer[K], x, std::make_integer_sequence<unsigned, N>())), ...);
}
} // namespace hadamard_detail

/** The sixteen signed sums of Hadamard16 before scaling, each added in index
    order exactly as the definition says, for any type with + and - (a float,
    or a vector holding the same output for several samples). Rows that share
    their first terms share those additions too, which changes no rounding.
    Always inlined, so that it takes the instruction set of its caller.
*/
template <typename V>
__attribute__ ((always_inline)) inline void HadamardSignedSums16 (const V* x, V* sums) noexcept
{
    using namespace hadamard_detail;
    V s1[1] { x[0] }, s2[2], s4[4], s8[8];
    Extend<1> (s1, s2, x, std::make_integer_sequence<unsigned, 2>());
    Extend<2> (s2, s4, x, std::make_integer_sequence<unsigned, 4>());
    Extend<4> (s4, s8, x, std::make_integer_sequence<unsigned, 8>());
    Extend<8> (s8, sums, x, std::make_integer_sequence<unsigned, 16>());
}
