#pragma once

/** The phase of a low-frequency oscillator, in cycles (0 <= phase < 1),
    carried in double precision so that a slow LFO does not drift over hours.
*/
struct LfoPhase
{
    double phase = 0.0;
    double increment = 0.0; // cycles per sample

    /** increment = 1 / (rate / hz), the division in single precision: the
        rounding of that quotient is part of the sound. 0 Hz stands still.
    */
    void SetFrequencyHz (float hz, float sampleRate) noexcept
    {
        increment = 1.0 / static_cast<double> (sampleRate / hz);
    }

    /** Moves on one sample, wrapping at one cycle; returns the phase before the step. */
    double Advance() noexcept
    {
        const double before = phase;
        phase = before + increment;
        if (phase >= 1.0)
            phase -= 1.0;
        return before;
    }

    /** The phase shifted by offset cycles (0 .. 1), as a float wrapped once into 0 .. 1. */
    float WithOffset (float offset) const noexcept
    {
        float p = static_cast<float> (static_cast<double> (offset) + phase);
        if (p >= 1.0f)
            p -= 1.0f;
        return p;
    }
};
