#pragma once

#include "dsp/DelayRing.h"
#include "dsp/LfoPhase.h"
#include "dsp/Smoother.h"

/** A single-channel ring buffer whose read position is swept by a
    raised-cosine LFO above a fixed base delay. The taps of the two-tap Chorus.

    The read delay glides over 0.003 s so that changes of the settings do not
    click; the first sample starts on its delay directly.
*/
class WowDelay
{
public:
    /** @param sampleRate        samples per second
        @param maxDelaySamples   longest delay the owner will ask for; the buffer holds twice that
    */
    WowDelay (int sampleRate, int maxDelaySamples);

    /** Writes one sample, advances the LFO and returns the delayed, interpolated read. */
    float ProcessSingle (float input) noexcept;

    /** LFO swing in samples above the base delay, 0 or more. */
    void SetDepthSamples (float samples) noexcept { depthSamples = samples; }

    /** Fixed part of the delay in samples; keep base + depth below the buffer length. */
    void SetBaseDelaySamples (int samples) noexcept;

    /** LFO rate in Hz. */
    void SetFrequencyHz (float hz) noexcept;

    float GetFrequencyHz() const noexcept { return frequencyHz; }

    /** Buffer length in samples (twice the constructor's maxDelaySamples). */
    int GetBufferLength() const noexcept { return ring.Length(); }

    /** The value the last ProcessSingle returned. */
    float GetLastOutput() const noexcept { return lastOutput; }

private:
    int sampleRate;
    float depthSamples = 0.0f;
    int baseDelaySamples = 0;
    DelayRing ring;
    LfoPhase lfo;
    float frequencyHz = 1.0f;
    float lastOutput = 0.0f;
    Smoother delay; // snapping until the first sample: that sample starts on its delay
};
