#pragma once

#include <cmath>

/** Linear-interpolated reads from a ring buffer, the one formula every
    delay line of the sound reads with (the vector loops of Kernels.h repeat
    it lane by lane).

    The caller writes buffer[writeIndex] first, so a delay of 0 returns the
    sample just written, and a delay equal to the length reads that same
    newest slot (it wraps; the oldest sample is never returned).
*/

/** Where a delay reads: writeIndex - delay, wrapped once into 0 .. length.
    For delays 0 .. length (every caller's range) the result lies in
    0 <= pos < length; only a delay beyond the whole buffer leaves it
    negative.
*/
inline float WrappedReadPosition (int length, int writeIndex, float delay) noexcept
{
    const float fLength = static_cast<float> (length);
    float pos = static_cast<float> (writeIndex) - delay;
    if (pos < 0.0f)
        pos += fLength;
    if (pos >= fLength)
        pos -= fLength;
    return pos;
}

/** @param sample      slot index -> stored sample, for slots 0 .. length - 1
    @param length      buffer length in samples, at least 1
    @param writeIndex  slot written last, 0 .. length - 1
    @param delay       delay in samples, fractional, 0 or more and finite; a
                       delay beyond the whole buffer reads as if it had gone
                       round the ring as many times as it takes
*/
template <typename SampleAt>
inline float ReadInterpolatedFrom (SampleAt&& sample, int length, int writeIndex, float delay) noexcept
{
    const float pos = WrappedReadPosition (length, writeIndex, delay);
    const float fLength = static_cast<float> (length);
    const auto wrapIndex = [length, fLength] (float p) noexcept {
        while (p < 0.0f)
            p += fLength;
        const int i = static_cast<int> (p);
        return i < length ? i : i % length;
    };
    const int i0 = wrapIndex (pos);
    const int i1 = wrapIndex (pos + 1.0f);
    const float frac = pos - std::floor (pos);
    const float b0 = sample (i0);
    return b0 + (sample (i1) - b0) * frac;
}

/** The read from a plain buffer of `length` samples. */
inline float ReadInterpolated (const float* buffer, int length, int writeIndex, float delay) noexcept
{
    return ReadInterpolatedFrom ([buffer] (int i) noexcept { return buffer[i]; }, length, writeIndex, delay);
}
