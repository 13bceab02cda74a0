#pragma once

#include "dsp/Kernels.h"
#include "dsp/LfoPhase.h"
#include "dsp/Smoother.h"

/** The moving part of a ModulatedDelay: four smoothed settings and an LFO
    with four blendable wave shapes, which together give the read delay of
    every sample.

    It lives apart from the ring buffer so that several reads of one buffer
    (the chorus voices of one channel) or one LFO shared by several lines can
    be computed once per block instead of once per sample and line. Render
    gives bit for bit the delays that Next would give sample by sample.
*/
struct DelaySweep
{
    Smoother depth;        // fraction of the base delay, 0 .. 1
    Smoother delaySamples; // base delay in samples
    Smoother shape;        // 0 .. 3, fractional values blend neighbouring shapes
    Smoother phaseOffset;  // cycles
    LfoPhase lfo;
    bool sweepFromZero = true;

    /** Advances one sample and returns its modulated delay in samples. */
    float Next() noexcept;

    /** The delays of the next n samples, as n calls of Next; the vector loop
        for steady settings is one of Kernels.h.
    */
    void Render (float* delays, int n, kernels::SweepDelays vectorLoop = kernels::SweepDelaysX4,
                 kernels::ShiftedPhases phasesLoop = kernels::ShiftedPhasesX4) noexcept;

    /** True when the next samples' delays depend on the LFO phase alone: every
        setting has reached its target and all of them are finite.
    */
    bool IsSteady() const noexcept;

    /** Advances n samples without computing their delays, for a voice nobody
        hears: the state afterwards is exactly that of n calls of Next.
    */
    void Skip (int n) noexcept;

    /** Bit-for-bit equality of the whole state: two equal sweeps stay equal
        when both advance by the same number of samples.
    */
    bool SameStateAs (const DelaySweep& other) const noexcept;

    /** Value of the blended wave shapes at phase p (cycles), in 0 .. 1. */
    static float LfoValue (float shape, float p) noexcept;
};
