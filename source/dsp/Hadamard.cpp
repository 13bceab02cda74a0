/*
 * Computes the 2-, 4-, 8- and 16-point transforms by direct signed sums, so each output's rounding
 * follows the definition term by term rather than a butterfly factorisation.
 */
#include "dsp/Hadamard.h"

namespace
{
/** Direct signed sums in index order; rounding is part of the contract, so no butterflies. */
template <int N>
void Transform (const float (&x)[N], float (&y)[N], float scale)
{
    for (unsigned k = 0; k < N; ++k)
    {
        float sum = x[0];
        for (unsigned j = 1; j < N; ++j)
            sum = hadamard_detail::OddBitCount (k & j) ? sum - x[j] : sum + x[j];
        y[k] = sum * scale;
    }
}
} // namespace

void Hadamard2 (float x0, float x1, float& y0, float& y1)
{
    constexpr double scale = 0.7071067811865476;
    const float sum = x0 + x1;
    const float difference = x0 - x1;
    // The float sums are widened and multiplied in double, then rounded to float once.
    y0 = static_cast<float> (static_cast<double> (sum) * scale);
    y1 = static_cast<float> (static_cast<double> (difference) * scale);
}

void Hadamard4 (float x0, float x1, float x2, float x3, float& y0, float& y1, float& y2, float& y3)
{
    const float x[4] { x0, x1, x2, x3 };
    float y[4];
    Transform (x, y, 0.5f);
    y0 = y[0];
    y1 = y[1];
    y2 = y[2];
    y3 = y[3];
}

void Hadamard8 (float x0, float x1, float x2, float x3, float x4, float x5, float x6, float x7, float& y0, float& y1,
                float& y2, float& y3, float& y4, float& y5, float& y6, float& y7)
{
    const float x[8] { x0, x1, x2, x3, x4, x5, x6, x7 };
    float y[8];
    Transform (x, y, 0.35355338f);
    y0 = y[0];
    y1 = y[1];
    y2 = y[2];
    y3 = y[3];
    y4 = y[4];
    y5 = y[5];
    y6 = y[6];
    y7 = y[7];
}

void Hadamard16 (float x0, float x1, float x2, float x3, float x4, float x5, float x6, float x7, float x8, float x9,
                 float x10, float x11, float x12, float x13, float x14, float x15, float& y0, float& y1, float& y2,
                 float& y3, float& y4, float& y5, float& y6, float& y7, float& y8, float& y9, float& y10, float& y11,
                 float& y12, float& y13, float& y14, float& y15)
{
    const float x[16] { x0, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12, x13, x14, x15 };
    float y[16];
    // The shared-prefix sums add each row in the same order as Transform, and multiplying by the
    // power of two 0.25 afterwards only shifts the exponent.
    HadamardSignedSums16 (x, y);
    for (float& v : y)
        v *= hadamard16Scale;
    y0 = y[0];
    y1 = y[1];
    y2 = y[2];
    y3 = y[3];
    y4 = y[4];
    y5 = y[5];
    y6 = y[6];
    y7 = y[7];
    y8 = y[8];
    y9 = y[9];
    y10 = y[10];
    y11 = y[11];
    y12 = y[12];
    y13 = y[13];
    y14 = y[14];
    y15 = y[15];
}
