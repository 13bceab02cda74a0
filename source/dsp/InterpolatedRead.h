#pragma once

#include <cmath>

/** Linear-interpolated read from a ring buffer, shared by the delay lines.

    The caller writes buffer[writeIndex] first, so a delay of 0 returns the
    sample just written, and a delay equal to the length reads that same
    newest slot (it wraps; the oldest sample is never returned).

    @param sample      slot index -> stored sample, for slots 0 .. length - 1
    @param length      buffer length in samples, at least 1
    @param writeIndex  slot written last, 0 .. length - 1
    @param delay       delay in samples, fractional; finite
*/
template <typename SampleAt>
inline float ReadInterpolatedFrom (SampleAt&& sample, int length, int writeIndex, float delay) noexcept
{
    const float fLength = static_cast<float> (length);
    float pos = static_cast<float> (writeIndex) - delay;
    if (pos < 0.0f)
        pos += fLength;
    if (pos >= fLength)
        pos -= fLength;

    // Only a delay beyond the whole buffer leaves pos negative here.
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
