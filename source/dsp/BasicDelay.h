#pragma once

#include "dsp/Kernels.h"

#include "dsp/DelayRing.h"
#include "dsp/Smoother.h"

/** A short single-channel ring buffer with a smoothed, fractional delay.

    Each sample is written before it is read, so a delay of 0 passes the input
    through unchanged.
*/
class BasicDelay
{
public:
    /** @param length  buffer length in samples, at least 1; delays up to length - 1 fit */
    explicit BasicDelay (int length);

    /** Sets the delay in whole samples, 0 .. length - 1. Anything outside is
        ignored and the previous delay stays.
    */
    void SetDelaySamples (int delaySamples) noexcept;

    /** The last delay accepted by SetDelaySamples, in samples; the length until the first one. */
    int GetRequestedDelaySamples() const noexcept { return requestedDelay; }

    /** Snaps the delay to its target and clears the samples still waiting to
        be read, so the output restarts from silence.
    */
    void Reset() noexcept;

    /** Delays numSamples (0 or more) samples in place. */
    void Process (int numSamples, float* samples) noexcept;

    /** What Process does to the state for numSamples samples of +0 input,
        for a ring that holds only +0: the delay glides on, the write position
        moves; the ring (and the output) stay +0.
    */
    void AdvanceSilently (int numSamples) noexcept
    {
        delay.Skip (numSamples);
        if (numSamples > 0)
            ring.Advance (numSamples);
    }

    int GetLength() const noexcept { return ring.Length(); }

    /** Delay in samples. The owner sets its coefficient; glides between requested delays. */
    Smoother delay;

private:
    void ProcessAtZeroDelay (int numSamples, float* samples) noexcept;

    static constexpr int maxLengthForWholeChunks = 64;

    DelayRing ring;
    kernels::ZeroDelayReads zeroDelayReads = kernels::Widest().zeroDelayReads;
    int requestedDelay;
};
