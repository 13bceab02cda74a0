#pragma once

/** Element-wise helpers on contiguous arrays of 32-bit floats.

    Every array has stride 1 and is owned by the caller. Counts are numbers of
    floats, except for the two polar conversions, where they count complex
    values stored as interleaved (re, im) pairs. Nothing here allocates, locks
    or throws, so all of it may run on the audio thread.
*/
namespace FAST
{
/** Sets buf[0 .. n-1] to 0. Does nothing when n < 1. */
void Zero (int n, float* buf);

/** dst[i] = src[i] for i < n. The two ranges must not overlap. */
void Copy (int n, const float* src, float* dst);

/** As Copy, but the two ranges may overlap. */
void Move (int n, const float* src, float* dst);

/** out[i] = a[i] * b[i]. */
void Mul (int n, const float* a, const float* b, float* out);

/** inout[i] = a[i] * inout[i]. */
void MulInPlace (int n, const float* a, float* inout);

/** out[i] = in[i] * k. */
void MulConstant (int n, const float* in, float k, float* out);

/** buf[i] = buf[i] * k. */
void MulConstantInPlace (int n, float* buf, float k);

/** inout[i] = a[i] + inout[i]. Does nothing when n < 1. */
void AddInPlace (int n, const float* a, float* inout);

/** out[i] = b[i] - a[i]: note the order, the second array minus the first. */
void Sub (int n, const float* a, const float* b, float* out);

/** buf[i] = buf[i] * buf[i]. */
void Squares (int n, float* buf);

/** Returns a[0] + a[1] + ... added in index order into one single-precision
        accumulator, so the rounding matches a plain loop. Returns 0 when n < 1.
    */
float Sum (int n, const float* a);

/** Writes the sum of a[i] * b[i] (index order, single precision) to *result. */
void Dot (int n, const float* a, const float* b, float* result);

/** For n complex values stored as (re, im) pairs: magnitude[i] = sqrt(re^2 + im^2)
        and phase[i] = atan2(im, re) in radians, in single precision.
        Does nothing when n < 1.
    */
void RectToPolar (int n, const float* interleaved, float* magnitude, float* phase);

/** Writes n (re, im) pairs: re = magnitude[i] * cos(phase[i]) and
        im = magnitude[i] * sin(phase[i]), phase in radians. Does nothing when n < 1.
    */
void PolarToRect (int n, const float* magnitude, const float* phase, float* interleaved);
} // namespace FAST
