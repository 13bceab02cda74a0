#pragma once

#include "dsp/InterpolatedRead.h"

#include <vector>

/** One channel's recent samples in a ring, written one slot at a time and
    read back at fractional delays with ReadInterpolated, relative to the
    slot written last. Shared by every single-line delay (BasicDelay,
    ModulatedDelay, WowDelay) and by the chorus voices of one channel.
*/
class DelayRing
{
public:
    /** @param length  ring length in samples; below 1 counts as 1 */
    explicit DelayRing (int length)
        : size (length < 1 ? 1 : length),
          data (static_cast<size_t> (size), 0.0f)
    {}

    /** The ring a swept line built for delays up to maxDelaySamples uses:
        twice that, so the read of a sweep never wraps round to the newest
        samples.
    */
    static int LengthFor (int maxDelaySamples) noexcept { return maxDelaySamples < 1 ? 1 : 2 * maxDelaySamples; }

    /** Stores x in the current slot. */
    void Write (float x) noexcept { data[static_cast<size_t> (writeIndex)] = x; }

    /** The interpolated read delaySamples behind the current slot (0 reads it back). */
    float Read (float delaySamples) const noexcept
    {
        return ReadInterpolated (data.data(), size, writeIndex, delaySamples);
    }

    /** Moves on to the next slot. */
    void Advance() noexcept
    {
        if (++writeIndex == size)
            writeIndex = 0;
    }

    /** Moves on n slots, n >= 0. */
    void Advance (int n) noexcept { writeIndex = (writeIndex + n) % size; }

    int Length() const noexcept { return size; }
    int WriteIndex() const noexcept { return writeIndex; }
    float* Data() noexcept { return data.data(); }
    const float* Data() const noexcept { return data.data(); }

private:
    int size;
    int writeIndex = 0;
    std::vector<float> data;
};
