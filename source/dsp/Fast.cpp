/*
 * Implements the FAST helpers as plain scalar loops and C library block copies, each a single pass
 * in index order with no scratch memory.
 */
#include "dsp/Fast.h"

#include <cmath>
#include <cstring>

namespace FAST
{
void Zero (int n, float* buf)
{
    // Guards n < 1 because casting a negative n to size_t would ask memset for an enormous byte
    // count.
    if (n < 1)
        return;
    std::memset (buf, 0, static_cast<size_t> (n) * sizeof (float));
}

void Copy (int n, const float* src, float* dst)
{
    if (n < 1)
        return;
    std::memcpy (dst, src, static_cast<size_t> (n) * sizeof (float));
}

void Move (int n, const float* src, float* dst)
{
    if (n < 1)
        return;
    std::memmove (dst, src, static_cast<size_t> (n) * sizeof (float));
}

// With n < 1 the loop body never runs, so each loop helper does nothing on an empty count.
void Mul (int n, const float* a, const float* b, float* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = a[i] * b[i];
}

void MulInPlace (int n, const float* a, float* inout)
{
    for (int i = 0; i < n; ++i)
        inout[i] = a[i] * inout[i];
}

void MulConstant (int n, const float* in, float k, float* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = in[i] * k;
}

void MulConstantInPlace (int n, float* buf, float k)
{
    for (int i = 0; i < n; ++i)
        buf[i] = buf[i] * k;
}

void AddInPlace (int n, const float* a, float* inout)
{
    for (int i = 0; i < n; ++i)
        inout[i] = a[i] + inout[i];
}

void Sub (int n, const float* a, const float* b, float* out)
{
    // Subtracts the first array from the second, b minus a, matching the order the header
    // describes.
    for (int i = 0; i < n; ++i)
        out[i] = b[i] - a[i];
}

void Squares (int n, float* buf)
{
    for (int i = 0; i < n; ++i)
        buf[i] = buf[i] * buf[i];
}

float Sum (int n, const float* a)
{
    float sum = 0.0f;
    // One float accumulator in index order: 1e8 + 1 + 1 - 1e8 sums to 0, not 2, and reordering the
    // terms would change that rounding.
    for (int i = 0; i < n; ++i)
        sum += a[i];
    return sum;
}

void Dot (int n, const float* a, const float* b, float* result)
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += a[i] * b[i];
    *result = sum;
}

void RectToPolar (int n, const float* interleaved, float* magnitude, float* phase)
{
    for (int i = 0; i < n; ++i)
    {
        const float re = interleaved[2 * i];
        const float im = interleaved[2 * i + 1];
        magnitude[i] = std::sqrt (re * re + im * im);
        // atan2 takes the signs of both parts into account and gives the angle in -pi .. pi; (0,
        // 0) gives magnitude 0 and phase 0.
        phase[i] = std::atan2 (im, re);
    }
}

void PolarToRect (int n, const float* magnitude, const float* phase, float* interleaved)
{
    for (int i = 0; i < n; ++i)
    {
        interleaved[2 * i] = magnitude[i] * std::cos (phase[i]);
        interleaved[2 * i + 1] = magnitude[i] * std::sin (phase[i]);
    }
}
} // namespace FAST
