#pragma once

#include <cmath>

/** One-pole exponential glide from the current value to a target, advanced
    once per sample.

    While snapNext is set (a fresh object, or one just Snap()ped), SetTarget
    jumps straight to the new value, so a freshly prepared processor starts at
    its first setting instead of gliding up from 0. The first Tick clears it.
*/
struct Smoother
{
    float current = 0.0f;
    /** Fraction of the remaining distance covered per tick, in (0, 1]. 1 means no smoothing. */
    float coefficient = 1.0f;
    float target = 0.0f;
    bool snapNext = true;

    /** Sets the value to approach; also jumps there at once while snapNext is set. */
    void SetTarget (float v) noexcept
    {
        target = v;
        if (snapNext)
            current = v;
    }

    /** Advances one sample and returns the new value.

        Results below the smallest normal float are flushed to 0 so that a
        glide towards 0 never leaves the audio path running on denormals, and
        a step too small to change the float lands exactly on the target.
    */
    float Tick() noexcept
    {
        snapNext = false;
        if (current == target)
            return current;

        float v = (target - current) * coefficient + current;
        if (v != 0.0f && std::isfinite (v) && std::fabs (v) < 1.1754944e-38f)
            v = 0.0f;
        if (v == current)
            v = target;
        current = v;
        return v;
    }

    /** Jumps to the target and lets the next SetTarget jump as well. */
    void Snap() noexcept
    {
        current = target;
        snapNext = true;
    }
};

/** Smoothing coefficient for a time constant, with n = seconds * sampleRate
    formed in double precision and truncated towards zero.

    Returns 1 - exp(-1/n) (exponential in double, rounded to float), or exactly
    1 when n < 1. The double product matters: 0.01 s at 44100 Hz gives n = 440
    because 0.01f is slightly below 0.01.
*/
float SmootherCoefficient (float seconds, double sampleRate);

/** As SmootherCoefficient, but with n = seconds * sampleRate formed in single
    precision (0.01 s at 44100 Hz gives n = 441).
*/
float SmootherCoefficientSingle (float seconds, float sampleRate);
