#pragma once

#include "dsp/DelayRing.h"
#include "dsp/DelaySweep.h"
#include "dsp/Smoother.h"

/** A single-channel ring buffer whose read position is swept by an LFO with
    four blendable wave shapes. One chorus voice per channel, and one line of
    the reverb's feedback network.

    Every setting glides through its own Smoother; a freshly built line takes
    the first value of each setting at once. The LFO stands still until
    SetFrequencyHz is called.
*/
class ModulatedDelay
{
public:
    /** @param sampleRate        samples per second
        @param maxDelaySamples   longest delay the owner will ask for; the buffer holds twice that
    */
    ModulatedDelay (int sampleRate, int maxDelaySamples);

    /** Writes one sample, advances the LFO and returns the delayed, interpolated read. */
    float ProcessSingle (float input) noexcept;

    /** The read at the last modulated delay, relative to the slot the next
        ProcessSingle will write. Changes nothing.
    */
    float Peek() const noexcept;

    /** Base delay in samples, 0 .. buffer length. Glides (0.035 s by default). */
    void SetDelaySamples (float samples) noexcept;

    /** Modulation depth as a fraction of the base delay, 0 .. 1. Glides over 0.05 s. */
    void SetDepth (float fraction) noexcept { sweep.depth.SetTarget (fraction); }

    /** Phase added to the LFO, in cycles (1 = 360 degrees). Glides over 0.03 s. */
    void SetPhaseOffset (float cycles) noexcept { sweep.phaseOffset.SetTarget (cycles); }

    /** Wave shape 0 .. 3 (sine, ramp down, square, ramp up); fractional values
        crossfade neighbouring shapes, 4 or more gives a flat LFO at 0. Glides over 0.25 s.
    */
    void SetShape (float newShape) noexcept { sweep.shape.SetTarget (newShape); }

    /** LFO rate in Hz; 0 stops the LFO where it is. */
    void SetFrequencyHz (float hz) noexcept;

    /** True: the delay swings between 0 and depth * base (the input passes
        through at depth 0). False: it dips from base down to base * (1 - depth).
    */
    void SetSweepFromZero (bool shouldSweepFromZero) noexcept { sweep.sweepFromZero = shouldSweepFromZero; }

    /** The base-delay smoother, for owners that want a different glide time. */
    Smoother& DelaySamplesSmoother() noexcept { return sweep.delaySamples; }

    /** Buffer length in samples (twice the constructor's maxDelaySamples). */
    int GetBufferLength() const noexcept { return ring.Length(); }

    /** LFO rate last set, in Hz (1 until set; the LFO itself only follows SetFrequencyHz). */
    float GetFrequencyHz() const noexcept { return frequencyHz; }

    /** The value the last ProcessSingle returned. */
    float GetLastOutput() const noexcept { return lastOutput; }

    /** Modulated delay used by the last ProcessSingle, in samples. */
    float GetCurrentDelay() const noexcept { return currentDelay; }

    /** Value of the blended wave shapes at phase p (cycles), in 0 .. 1. */
    static float LfoValue (float shape, float p) noexcept { return DelaySweep::LfoValue (shape, p); }

    /** Smoothers for the 0.05 s depth, 0.035 s base-delay, 0.25 s shape and
        0.03 s phase-offset glides, each taking its first target at once.
    */
    static DelaySweep MakeSweep (int sampleRate);

private:
    int sampleRate;
    DelayRing ring;
    DelaySweep sweep;
    float frequencyHz = 1.0f;
    float lastOutput = 0.0f;
    float currentDelay = 0.0f;
};
